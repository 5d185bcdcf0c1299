/*
 * Turns the text of a recording into checked items. Each line goes through ReplayLines::take,
 * which wants the header first, then splits the line into words, reads them by the form their
 * first word names, and compares the item with the one before it. The first fault throws
 * InputFault with the line's number. finish() must be called after the last line, since only it
 * notices that the closing item is absent. ReplayScript::parse drives both over a text held whole.
 */
#include "run/replay_reader.h"

#include <cstdlib>

#include "console/device.h"
#include "console/end.h"
#include "run/replay_format.h"
#include "text/name_table.h"
#include "text/printable.h"
#include "text/text_file.h"

namespace run {

using console::InputFault;
using text::line_fault;
using text::parse_number;
using text::quoted_item;
using text::take_line;

namespace {

constexpr int kMaxStatus = 255;
constexpr int kMaxByte = 255;
// The longest run a recording may hold: the game asks for keys some 40
// times a second while it waits, so this is about four weeks. A damaged
// point beyond it would keep a headless replay polling for hours.
constexpr std::int64_t kMaxPoint = 100'000'000;

// Splits at runs of spaces, so "key  5   65 " gives three words and a blank line none. No word is
// ever empty. The words are views into `line` and last only as long as its text does.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const auto end = line.find(' ');
        words.push_back(line.substr(0, end));
        line = end == std::string_view::npos ? std::string_view{} : line.substr(end);
    }
    return words;
}

// A whole number that is the whole word, or `none` (a value no item takes)
// when it is missing or not a number.
template <typename T>
T number_or(const std::vector<std::string_view>& words, std::size_t index, T none) {
    return index < words.size() ? parse_number<T>(words[index]).value_or(none) : none;
}

// The device calls a stop may name, as its message lists them: "keys, pause, ...".
std::string call_names() {
    std::string names;
    for (const auto& call : kCallNames) names.append(names.empty() ? "" : ", ").append(call.name);
    return names;
}

// Reads the words of one item line into `item`; says what is wrong otherwise.
std::optional<std::string> read_item(const std::vector<std::string_view>& words, ReplayItem& item) {
    // Needs at least one word; take() passes blank lines over before calling.
    const ReplayForm* form = form_named(words[0]);
    if (!form) return "unknown item " + quoted_item(words[0]);
    const std::size_t fields = words.size() - 1;
    // For a clock, least is 2 and most is 3, so "clock 5 100.5" counts and "clock 5" does not. The
    // cases below look at `counted` before they read the later words.
    const bool counted = fields >= form->least() && fields <= form->most();
    const std::string name = quoted_item(form->name);
    // A missing or unreadable point becomes -1, which every case below refuses.
    item.point = number_or<std::int64_t>(words, 1, -1);
    switch (form->word) {
        case ReplayWord::key:
        case ReplayWord::ext: {
            const bool with_character = form->word == ReplayWord::key;
            // A key needs a byte from 1, while an ext may carry scan code 0.
            const int least = with_character ? 1 : 0;
            const int byte = counted ? number_or(words, 2, -1) : -1;
            if (item.point < 1 || byte < least || byte > kMaxByte) {
                return name + " takes a keys call (1 or more) and a byte (" + std::to_string(least) + " to " +
                       std::to_string(kMaxByte) + ")";
            }
            item.kind = ReplayItem::Kind::key;
            const auto b = static_cast<std::uint8_t>(byte);
            item.key = with_character ? Key::character(b) : Key::extended(b);
            return std::nullopt;
        }
        case ReplayWord::clock: {
            const auto seconds = counted ? parse_number<double>(words[2]) : std::nullopt;
            // A count left out means 1. One that is there but unreadable becomes 0 and is refused
            // by the test for less than 1, so "clock 5 100.5 x" is a fault and not a single
            // reading.
            item.times = fields == form->most() ? number_or<std::int64_t>(words, 3, 0) : 1;
            if (item.point < 0 || !seconds || !console::is_clock_of_day(*seconds) || item.times < 1) {
                return name + " takes a point, the seconds since midnight (" + std::string(console::kClockOfDayRange) +
                       ") and a count of readings (1 or more)";
            }
            item.kind = ReplayItem::Kind::clock;
            item.seconds = *seconds;
            return std::nullopt;
        }
        case ReplayWord::stop: {
            const auto call = counted ? text::value_named(kCallNames, words[2]) : std::nullopt;
            item.status = counted ? number_or(words, 3, -1) : -1;
            if (item.point < 0 || !call || item.status < 0 || item.status > kMaxStatus) {
                return name + " takes a point, a device call (" + call_names() + ") and a status";
            }
            item.kind = ReplayItem::Kind::stop;
            item.call = *call;
            return std::nullopt;
        }
        case ReplayWord::end:
            item.status = counted ? number_or(words, 2, -1) : -1;
            if (item.point < 0 || item.status < 0 || item.status > kMaxStatus) {
                return name + " takes a point and a status (0 to " + std::to_string(kMaxStatus) + ")";
            }
            item.kind = ReplayItem::Kind::end;
            return std::nullopt;
    }
    std::abort();  // not a word
}

bool is_last(const ReplayItem& item) {
    return item.kind == ReplayItem::Kind::stop || item.kind == ReplayItem::Kind::end;
}

// Says what is wrong with `item` coming after `last` (if any), if anything.
std::optional<std::string> out_of_order(const std::optional<ReplayItem>& last, const ReplayItem& item) {
    // Checked before `last` is looked at, so that the first item is held to the limit too.
    if (item.point > kMaxPoint) {
        return "the point " + std::to_string(item.point) + " lies beyond the longest run a recording holds (" +
               std::to_string(kMaxPoint) + " keys calls)";
    }
    if (!last) return std::nullopt;
    const ReplayItem& before = *last;
    if (is_last(before)) return "nothing may follow the end of the run (line " + std::to_string(before.line) + ")";
    // Equal points pass: several keys may arrive in one keys call, and clock readings may follow
    // them.
    if (item.point < before.point) {
        return "the point " + std::to_string(item.point) + " comes after the point " + std::to_string(before.point);
    }
    // The replay hands out a point's keys inside that keys call and gives the clock readings after
    // it. With "clock 5 100" before "key 5 65", the key would still be waiting when call 6 begins,
    // and the run would no longer match.
    if (item.kind == ReplayItem::Kind::key && before.kind != ReplayItem::Kind::key && item.point == before.point) {
        return std::string("a key must come before the other items of its keys call");
    }
    return std::nullopt;
}

}  // namespace

std::optional<ReplayItem> ReplayLines::take(std::string_view line, bool ended) {
    // Counted before any check, so that faults name the line at hand, from 1. Comments and blank
    // lines count as well.
    ++line_number_;
    if (!ended) fail("cut short (the file ends within the line)");
    if (!header_seen_) {
        if (line != kReplayHeader) {
            fail("not a bulls-cows replay (its first line must be '" + std::string(kReplayHeader) + "')");
        }
        header_seen_ = true;
        return std::nullopt;
    }
    const auto words = words_of(line);
    // The test is on the first word, so a comment may be indented.
    if (words.empty() || words[0].front() == '#') return std::nullopt;
    ReplayItem item;
    item.line = line_number_;
    if (const auto fault = read_item(words, item)) fail(*fault);
    if (const auto fault = out_of_order(last_, item)) fail(*fault);
    // Only items are remembered, so comments and blank lines may still follow the `stop` or `end`.
    last_ = item;
    return item;
}

void ReplayLines::finish() const {
    if (line_number_ == 0) throw InputFault("the file is empty, not a bulls-cows replay");
    if (!header_seen_) fail("the file is empty, not a bulls-cows replay");
    // A recording of nothing but its header has no last item and is refused here too.
    if (!last_ || !is_last(*last_)) {
        fail("the recording ends here without its last line ('end' or 'stop'): it was cut short");
    }
}

void ReplayLines::fail(const std::string& why) const { throw InputFault(line_fault(line_number_, why)); }

std::optional<ReplayScript> ReplayScript::parse(std::string_view text, std::string& error) {
    ReplayScript script;
    ReplayLines lines;
    try {
        while (!text.empty()) {
            // Asked before take_line removes the line from `text`; afterwards the newline found
            // could be that of a later line.
            const bool ended = text.find('\n') != std::string_view::npos;
            if (auto item = lines.take(take_line(text), ended)) script.items_.push_back(*item);
        }
        lines.finish();
    } catch (const InputFault& fault) {
        // The items read so far are dropped with `script`; a caller gets a whole recording or
        // none.
        error = fault.what();
        return std::nullopt;
    }
    return script;
}

}  // namespace run
