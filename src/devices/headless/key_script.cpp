/*
 * Turns script text into events, one command a line, through read_command, which two readers
 * share. KeyScript::parse takes the whole text at once and gives up at the first fault.
 * KeyScriptFile reads a line only when the events of the one before are used up, so a fault
 * further down shows after the run has taken what precedes it. Both rely on read_command finding a
 * line's fault before it hands over any event, so a refused line leaves nothing behind.
 */
#include "devices/headless/key_script.h"

#include <array>
#include <utility>

#include "console/device.h"
#include "devices/headless/dumps.h"
#include "devices/platform/line_reader.h"
#include "devices/platform/output_file.h"
#include "text/cp866.h"
#include "text/name_table.h"
#include "text/printable.h"
#include "text/text_file.h"

namespace devices::headless {

using text::line_fault;

using text::is_utf8;
using text::cp866_from_utf8;

using text::parse_number;
using text::take_line;
using text::quoted_item;
using devices::platform::LineReader;

namespace {

constexpr int kMostRepeats = 100000;
constexpr double kLongestWait = console::kSecondsPerDay;

// The first character of `utf8` that code page 866 lacks, said as a fault; nothing when it has them all.
std::optional<std::string> lacking_in_cp866(std::string_view utf8) {
    // decode_utf8 moves i past the character it reads, so the loop has no step of its own, and
    // start to i spans that character's bytes for the message.
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        if (text::cp866_byte(text::decode_utf8(utf8, i)) < 0) {
            return "code page 866 has no " + quoted_item(utf8.substr(start, i - start)) + " to type";
        }
    }
    return std::nullopt;
}

// A dump's name: a plain file name (no folders, no control characters), of
// a length every file system takes (255 bytes) with its longest suffix, as
// written beside its place first.
std::optional<std::string> dump_name_fault(std::string_view name) {
    constexpr std::size_t kLongestName = 255 - kLongestDumpSuffix.size() - devices::platform::kBesideNameExtra;
    // A leading dot is refused too, which rules out "." and ".." as names.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.front() == '.' ||
        text::printable(name) != name) {
        return std::string("a dump needs a plain file name");
    }
    if (name.size() > kLongestName)
        return "a dump's name may be at most " + std::to_string(kLongestName) + " bytes long";
    return std::nullopt;
}

// Reads one line of a script: hands `add` each event it stands for (an
// event and how many times in a row), or says what is wrong with it.
template <typename Add>
std::optional<std::string> read_command(std::string_view line, Add&& add) {
    if (!is_utf8(line)) return std::string("not UTF-8 text");
    const auto start = line.find_first_not_of(' ');  // a command may be indented
    if (start == std::string_view::npos || line[start] == '#') return std::nullopt;
    line.remove_prefix(start);
    const auto space = line.find(' ');
    const std::string_view command = line.substr(0, space);
    // Only the one space after the command is dropped: "type" followed by two spaces and an a
    // types a space, then the a.
    const std::string_view arg = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    if (command == "type" || command == "line") {
        if (auto fault = lacking_in_cp866(arg)) return fault;
        for (const char b : cp866_from_utf8(arg)) add(Key::character(static_cast<std::uint8_t>(b)), 1);
        if (command == "line") add(Key::character(keys::enter), 1);
    } else if (command == "key") {
        const auto name_end = arg.find(' ');
        const auto k = named_key(arg.substr(0, name_end));
        if (!k) return "unknown key " + quoted_item(arg.substr(0, name_end));
        int times = 1;
        if (name_end != std::string_view::npos) {
            const auto n = parse_number<int>(arg.substr(name_end + 1));
            if (!n || *n < 1 || *n > kMostRepeats) return std::string("bad repeat count");
            times = *n;
        }
        add(*k, times);
    } else if (command == "wait") {
        const auto seconds = parse_number<double>(arg);
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // as well.
        if (!seconds || !(*seconds >= 0 && *seconds <= kLongestWait)) return std::string("bad number of seconds");
        add(ScriptPause{*seconds}, 1);
    } else if (command == "dump") {
        if (auto fault = dump_name_fault(arg)) return fault;
        add(ScriptDump{std::string(arg)}, 1);
    } else {
        return "unknown command " + quoted_item(command);
    }
    return std::nullopt;
}

}  // namespace

// Tries the words first, then f with a number, then a bare byte value. A number is the character's
// code, not a digit to type: "49" gives the character 1, while "1" gives byte 1. Zero and numbers
// above 255 give nothing.
std::optional<Key> named_key(std::string_view name) {
    if (const auto key = text::value_named(kNamedKeys, name)) return key;
    if (name.size() >= 2 && name[0] == 'f') {
        const auto n = parse_number<int>(name.substr(1));
        if (n && *n >= 1 && *n <= scan::kFunctionKeys) return Key::extended(scan::function_key(*n));
        return std::nullopt;
    }
    const auto byte = parse_number<int>(name);
    if (byte && *byte >= 1 && *byte <= 255) return Key::character(static_cast<std::uint8_t>(*byte));
    return std::nullopt;
}

KeyScript& KeyScript::type(std::string_view utf8) {
    for (const char b : cp866_from_utf8(utf8)) events_.emplace_back(Key::character(static_cast<std::uint8_t>(b)));
    return *this;
}

KeyScript& KeyScript::line(std::string_view utf8) { return type(utf8).enter(); }

// A count below 1 adds nothing.
KeyScript& KeyScript::key(Key k, int times) {
    for (int i = 0; i < times; ++i) events_.emplace_back(k);
    return *this;
}

KeyScript& KeyScript::wait(double seconds) {
    events_.emplace_back(ScriptPause{seconds});
    return *this;
}

KeyScript& KeyScript::dump(std::string name) {
    events_.emplace_back(ScriptDump{std::move(name)});
    return *this;
}

std::optional<KeyScript> KeyScript::parse(std::string_view text, std::string& error) {
    KeyScript script;
    const auto add = [&](const ScriptEvent& event, int times) {
        // Repeats are written out here, "key up 3" as three events, so that pop can simply step an
        // index.
        for (int i = 0; i < times; ++i) script.events_.push_back(event);
    };
    for (int line_number = 1; !text.empty(); ++line_number) {
        if (const auto fault = read_command(take_line(text), add)) {
            error = line_fault(line_number, *fault);
            return std::nullopt;
        }
    }
    return script;
}

// ---- read as the run goes --------------------------------------------------------

KeyScriptFile::KeyScriptFile(std::unique_ptr<LineReader> lines) : lines_(std::move(lines)) {}

// Defined here, where LineReader is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete it.
KeyScriptFile::~KeyScriptFile() = default;

// Reads on until a line yields an event, since blank lines, comments and a "type" without text
// yield none. Called again before pop, it gives the same event and reads nothing.
const ScriptEvent* KeyScriptFile::head() {
    const auto add = [&](ScriptEvent event, int times) { pending_.push_back({std::move(event), times}); };
    while (pending_.empty()) {
        const auto line = lines_->next();
        if (!line) return nullptr;
        if (const auto fault = read_command(*line, add)) lines_->fail(*fault);
    }
    return &pending_.front().event;
}

// "key up 3" waits as one entry with times 3: two pops count it down and the third removes it, so
// a large repeat count takes no more memory than a single key.
void KeyScriptFile::pop() {
    if (pending_.empty()) return;
    if (--pending_.front().times == 0) pending_.pop_front();
}

}  // namespace devices::headless
