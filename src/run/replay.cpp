#include "run/replay.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "console/decimal.h"
#include "console/end.h"
#include "console/name_table.h"
#include "console/printable.h"
#include "console/text_file.h"
#include "run/replay_format.h"

namespace run {

using console::line_fault;

using console::kInputFaultStatus;
using console::kPollWait;

using console::Screen;
using console::Key;
using console::KeyQueue;
using console::Device;
using console::shortest_text;
using console::ProgramEnd;
using console::InputFault;
using console::parse_number;
using console::take_line;
using console::quoted_item;
using console::ScriptEnded;

namespace {

constexpr int kMaxStatus = 255;
// The longest run a recording may hold: the game asks for keys some 40
// times a second while it waits, so this is about four weeks. A damaged
// point beyond it would keep a headless replay polling for hours.
constexpr std::int64_t kMaxPoint = 100'000'000;

// Splits at spaces only, and a run of spaces yields no empty word. The words are views into `line`
// and must not outlive its text.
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

std::string describe(const ReplayItem& item) {
    const std::string after = " after " + std::to_string(item.point) + " keys calls";
    switch (item.kind) {
        case ReplayItem::Kind::key:
            return "a key in keys call " + std::to_string(item.point);
        case ReplayItem::Kind::clock:
            return "a clock reading" + after;
        case ReplayItem::Kind::stop:
            return "the device ending the run in its " + std::string(name_of(item.call)) + " call with status " +
                   std::to_string(item.status) + after;
        case ReplayItem::Kind::end:
            return "the end of the run with status " + std::to_string(item.status) + after;
    }
    std::abort();  // not a kind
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
    const ReplayForm* form = form_named(words[0]);
    if (!form) return "unknown item " + quoted_item(words[0]);
    const std::size_t fields = words.size() - 1;
    const bool counted = fields >= form->least() && fields <= form->most();
    const std::string name = quoted_item(form->name);
    item.point = number_or<std::int64_t>(words, 1, -1);
    switch (form->word) {
        case ReplayWord::key:
        case ReplayWord::ext: {
            const bool with_character = form->word == ReplayWord::key;
            const int least = with_character ? 1 : 0;
            const int byte = counted ? number_or(words, 2, -1) : -1;
            if (item.point < 1 || byte < least || byte > 255) {
                return name + " takes a keys call (1 or more) and a byte (" + std::to_string(least) + " to 255)";
            }
            item.kind = ReplayItem::Kind::key;
            const auto b = static_cast<std::uint8_t>(byte);
            item.key = with_character ? Key::character(b) : Key::extended(b);
            return std::nullopt;
        }
        case ReplayWord::clock: {
            const auto seconds = counted ? parse_number<double>(words[2]) : std::nullopt;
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
            const auto call = counted ? console::value_named(kCallNames, words[2]) : std::nullopt;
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
                return name + " takes a point and a status (0 to 255)";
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
    if (item.point > kMaxPoint) {
        return "the point " + std::to_string(item.point) + " lies beyond the longest run a recording holds (" +
               std::to_string(kMaxPoint) + " keys calls)";
    }
    if (!last) return std::nullopt;
    const ReplayItem& before = *last;
    if (is_last(before)) return "nothing may follow the end of the run (line " + std::to_string(before.line) + ")";
    // Equal points are fine, as several items can fall between two keys calls; only a step
    // backwards is refused.
    if (item.point < before.point) {
        return "the point " + std::to_string(item.point) + " comes after the point " + std::to_string(before.point);
    }
    // Keys arrive inside the call that raises the count to their point, so "key 4 65" may precede
    // "clock 4 100" but not follow it: the replay would meet the clock item first and deliver no
    // key.
    if (item.kind == ReplayItem::Kind::key && before.kind != ReplayItem::Kind::key && item.point == before.point) {
        return std::string("a key must come before the other items of its keys call");
    }
    return std::nullopt;
}

}  // namespace

// ---- the file ---------------------------------------------------------------

std::optional<ReplayItem> ReplayLines::take(std::string_view line, bool ended) {
    // Counts headers, blanks and comments too, so that the number in a fault is the line's place
    // in the file.
    ++line_number_;
    // A last line without its newline is refused even if it would parse: "key 12 65" cut to "key
    // 12 6" would otherwise pass as a different key.
    if (!ended) fail("cut short (the file ends within the line)");
    if (!header_seen_) {
        if (line != kReplayHeader) {
            fail("not a bulls-cows replay (its first line must be '" + std::string(kReplayHeader) + "')");
        }
        header_seen_ = true;
        return std::nullopt;
    }
    const auto words = words_of(line);
    if (words.empty() || words[0].front() == '#') return std::nullopt;
    ReplayItem item;
    item.line = line_number_;
    if (const auto fault = read_item(words, item)) fail(*fault);
    if (const auto fault = out_of_order(last_, item)) fail(*fault);
    last_ = item;
    return item;
}

void ReplayLines::finish() const {
    if (line_number_ == 0) throw InputFault("the file is empty, not a bulls-cows replay");
    if (!header_seen_) fail("the file is empty, not a bulls-cows replay");
    if (!last_ || !is_last(*last_)) {
        fail("the recording ends here without its last line ('end' or 'stop'): it was cut short");
    }
}

// Always throws, so the code after a call to it can rely on the condition that was checked.
void ReplayLines::fail(const std::string& why) const {
    throw InputFault(line_fault(line_number_, why));
}

std::optional<ReplayScript> ReplayScript::parse(std::string_view text, std::string& error) {
    ReplayScript script;
    ReplayLines lines;
    try {
        while (!text.empty()) {
            // Looked up before take_line shortens `text`; afterwards the newline of this line
            // could no longer be found.
            const bool ended = text.find('\n') != std::string_view::npos;
            if (auto item = lines.take(take_line(text), ended)) script.items_.push_back(*item);
        }
        lines.finish();
    } catch (const InputFault& fault) {
        error = fault.what();
        return std::nullopt;
    }
    return script;
}

// ---- recording -------------------------------------------------------------------

void write_recording_header(std::ostream& out) {
    out << kReplayHeader << "\n#";
    std::string_view separator = " ";
    for (const ReplayForm& item : kReplayForms) {
        out << separator << item.form();
        separator = " | ";
    }
    out << "\n# POINT: how many times the game had asked for keys\n";
    out.flush();
}

// A device that ends the run (its window closed, a quit signal) does it by
// throwing out of one of its calls: the call is written down as the stop.
template <typename F>
auto RecordingDevice::guarded(DeviceCall call, F&& f) {
    in_call_ = call;
    const struct Leave {
        std::optional<DeviceCall>& call;
        ~Leave() { call.reset(); }
    } leave{in_call_};
    try {
        return f();
    } catch (const ProgramEnd& end) {
        write_stop(call, end.status);
        throw;
    } catch (const ScriptEnded&) {
        write_stop(call, 0);
        throw;
    } catch (const InputFault&) {
        write_stop(call, kInputFaultStatus);  // a key script read as it goes held a line it cannot take
        throw;
    }
}

void RecordingDevice::write_stop(DeviceCall call, int status) {
    if (finished_) return;
    write_pending_clock();
    write_item(ReplayWord::stop, {std::to_string(point_), std::string(name_of(call)), std::to_string(status)});
    out_.flush();
    finished_ = true;
}

void RecordingDevice::write_pending_clock() {
    if (!pending_clock_) return;
    const std::string point = std::to_string(pending_clock_->point);
    const std::string seconds = shortest_text(pending_clock_->seconds);
    if (pending_clock_->times > 1) {
        write_item(ReplayWord::clock, {point, seconds, std::to_string(pending_clock_->times)});
    } else {
        write_item(ReplayWord::clock, {point, seconds});
    }
    pending_clock_.reset();
}

// A line of the table's form for `word`, which must take as many fields.
void RecordingDevice::write_item(ReplayWord word, std::initializer_list<std::string> fields) {
    const ReplayForm& form = form_of(word);
    if (fields.size() < form.least() || fields.size() > form.most()) std::abort();  // not a line the reader takes
    out_.write(form.name);
    for (const std::string& field : fields) {
        out_.write(" ");
        out_.write(field);
    }
    out_.write("\n");
}

void RecordingDevice::present(const Screen& screen) {
    guarded(DeviceCall::present, [&] { inner().present(screen); });
}

void RecordingDevice::pump_keys(KeyQueue& keys, double max_wait) {
    ++point_;
    const std::size_t before = keys.size();
    guarded(DeviceCall::keys, [&] { inner().pump_keys(keys, max_wait); });
    if (keys.size() == before) return;
    write_pending_clock();
    KeyQueue arrived = keys;
    for (std::size_t i = 0; i < before; ++i) arrived.pop();
    while (!arrived.empty()) {
        const Key key = arrived.pop();
        write_item(key.is_extended() ? ReplayWord::ext : ReplayWord::key,
                   {std::to_string(point_), std::to_string(int{key.is_extended() ? key.scan : key.ch})});
    }
    out_.flush();  // keys come at a typist's pace; a crash keeps them
}

void RecordingDevice::pause(double seconds) {
    guarded(DeviceCall::pause, [&] { inner().pause(seconds); });
}

double RecordingDevice::clock_reading() {
    const double seconds = guarded(DeviceCall::clock, [&] { return inner().clock_reading(); });
    // Three equal readings with no keys call between them become one item with times 3. A new
    // value or a new point writes the held item out and starts another.
    if (pending_clock_ && pending_clock_->point == point_ && pending_clock_->seconds == seconds) {
        ++pending_clock_->times;
    } else {
        write_pending_clock();
        ReplayItem item;
        item.kind = ReplayItem::Kind::clock;
        item.point = point_;
        item.seconds = seconds;
        pending_clock_ = item;
    }
    return seconds;
}

// A wait reads nothing: the recording holds the readings after it alone.
void RecordingDevice::wait_for_next_tick(double reading, int readings) {
    guarded(DeviceCall::pause, [&] { inner().wait_for_next_tick(reading, readings); });
}

void RecordingDevice::drain_tones() {
    guarded(DeviceCall::drain, [&] { inner().drain_tones(); });
}

void RecordingDevice::finish(int status) {
    if (finished_) return;
    write_pending_clock();
    write_item(ReplayWord::end, {std::to_string(point_), std::to_string(status)});
    out_.flush();
    finished_ = true;
}

// ---- replaying -------------------------------------------------------------------

ReplayDevice::ReplayDevice(Device& inner, ReplayScript script)
    : ReplayDevice(inner, std::make_unique<ReplayScript>(std::move(script))) {}

ReplayDevice::ReplayDevice(Device& inner, std::unique_ptr<ReplaySource> recording)
    : ForwardingDevice(inner), recording_(std::move(recording)) {}

// Remembers the line of the item it saw, so that a mismatch found after the last item can still
// name a line.
const ReplayItem* ReplayDevice::head() {
    const ReplayItem* item = recording_->head();
    if (item) last_line_ = item->line;
    return item;
}

// Needs a current item; callers have looked at head() first. The kind is kept because check_end
// must know whether a stop was the last item used.
void ReplayDevice::take() {
    last_taken_ = recording_->head()->kind;
    recording_->pop();
}

// The device being watched may still end the replay (its window closed).
template <typename F>
auto ReplayDevice::watched(F&& f) {
    // Whatever the inner device throws is passed on, but the flag tells check_end that the run was
    // cut short from outside and need not match the rest of the recording.
    try {
        return f();
    } catch (...) {
        stopped_by_inner_ = true;
        throw;
    }
}

// Always throws; the message sets what the game did against the item that is due.
void ReplayDevice::mismatch(const std::string& run_does) {
    const ReplayItem* item = head();
    const std::string has = item ? describe(*item) : std::string("nothing more");
    throw ReplayMismatch(line_fault(last_line_, "the run " + run_does + ", but the recording has " + has + " here"));
}

// Ends the run where the recorded one ended: "stop 12 pause 0" throws from a pause made after 12
// keys calls, once the items before it are taken. The inner device is not called then.
void ReplayDevice::stop_if_due(DeviceCall call) {
    const ReplayItem* item = head();
    if (!item || item->kind != ReplayItem::Kind::stop || item->point != point_ || item->call != call) return;
    // Copied before take(), which pops the item that `item` points to.
    const int status = item->status;
    take();
    throw ProgramEnd{status, {}};
}

void ReplayDevice::present(const Screen& screen) {
    stop_if_due(DeviceCall::present);
    watched([&] { inner().present(screen); });
}

void ReplayDevice::deliver(KeyQueue& keys) {
    for (const ReplayItem* item = head(); item && item->kind == ReplayItem::Kind::key && item->point == point_;
         item = head()) {
        // Raised before the item is taken, so the message describes the very key that found no
        // room.
        if (!keys.push(item->key)) mismatch("has no room for a key in keys call " + std::to_string(point_));
        take();
    }
}

void ReplayDevice::pump_keys(KeyQueue& keys, double max_wait) {
    ++point_;
    stop_if_due(DeviceCall::keys);
    // An item left from an earlier point can never match again, as point_ only grows. If "clock 7
    // 43200 3" was read only twice, the eighth keys call stops here.
    if (const ReplayItem* item = head(); item && item->point < point_) {
        mismatch("asks for keys (call " + std::to_string(point_) + ")");
    }
    const ReplayItem* item = head();
    // Still false if the next key belongs to a later call: the recorded call then brought no keys,
    // and deliver() adds none.
    const bool keys_due = item && item->kind == ReplayItem::Kind::key && item->point == point_;
    // The watching device is pumped too, so that its window stays alive; an
    // empty call waits there as long as the recorded run's did, at most, and
    // never longer than an ordinary poll: no key of the watching device ends
    // the wait.
    ignored_.clear();
    watched([&] { inner().pump_keys(ignored_, keys_due ? 0 : std::min(max_wait, kPollWait)); });
    deliver(keys);
}

void ReplayDevice::pause(double seconds) {
    stop_if_due(DeviceCall::pause);
    watched([&] { inner().pause(seconds); });
}

// The inner device's clock is not asked: the game gets the recorded seconds, whatever the time is
// now.
double ReplayDevice::clock_reading() {
    stop_if_due(DeviceCall::clock);
    const ReplayItem* item = head();
    if (!item || item->kind != ReplayItem::Kind::clock || item->point != point_) {
        mismatch("reads the clock after " + std::to_string(point_) + " keys calls");
    }
    const double seconds = item->seconds;
    // taken_ counts the readings used from the current item. With times 3 the first two leave the
    // item in place; the third resets the count and takes it.
    if (++taken_ == item->times) {
        taken_ = 0;
        take();
    }
    return seconds;
}

// A recording made while the game still read the clock through such a
// wait holds those readings: whole rounds of `readings` readings of
// `reading` are passed over, as the run would have read them.
void ReplayDevice::wait_for_next_tick(double reading, int readings) {
    stop_if_due(DeviceCall::pause);
    for (const ReplayItem* item = head(); item && item->kind == ReplayItem::Kind::clock && item->point == point_ &&
                                          item->seconds == reading && item->times - taken_ >= readings;
         item = head()) {
        taken_ += readings;
        if (taken_ == item->times) {
            taken_ = 0;
            take();
        }
    }
}

void ReplayDevice::drain_tones() {
    stop_if_due(DeviceCall::drain);
    watched([&] { inner().drain_tones(); });
}

// A recording read as it goes is read to its end here: what follows its
// last item is a fault, as it is in one read whole.
void ReplayDevice::check_end(int status) {
    // Once the inner device has ended the run, unused items are expected, and no comparison is
    // made.
    if (stopped_by_inner_) return;
    // Fetched before the test for a stop, because looking at what follows is what brings out a
    // fault in lines after it.
    const ReplayItem* item = head();
    if (last_taken_ == ReplayItem::Kind::stop) return;  // the recording's own stop
    // Both the number of keys calls and the status must agree: "end 40 0" does not match a run
    // that ended with status 0 after 39 calls.
    if (item && item->kind == ReplayItem::Kind::end && item->point == point_ && item->status == status) {
        take();
        // Looks past the 'end' item for the same reason; the result itself is not needed.
        head();
        return;
    }
    mismatch("ended with status " + std::to_string(status) + " after " + std::to_string(point_) + " keys calls");
}

}  // namespace run
