#include "run/recorder.h"

#include <cstdlib>

#include "console/end.h"
#include "run/replay_format.h"
#include "text/decimal.h"

namespace run {

using console::InputFault;
using console::kInputFaultStatus;
using console::ProgramEnd;
using console::ScriptEnded;
using text::shortest_text;

void write_recording_header(TextOut& out) {
    std::string header(kReplayHeader);
    header += "\n#";
    std::string_view separator = " ";
    for (const ReplayForm& item : kReplayForms) {
        header.append(separator).append(item.form());
        separator = " | ";
    }
    header += "\n# POINT: how many times the game had asked for keys\n";
    out.write(header);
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
    write_last(ReplayWord::stop, {std::to_string(point_), std::string(name_of(call)), std::to_string(status)});
}

// The recording's last line (`stop` or `end`), after the clock readings it
// still holds; once.
void RecordingDevice::write_last(ReplayWord word, std::initializer_list<std::string> fields) {
    if (finished_) return;
    write_pending_clock();
    write_item(word, fields);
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
    write_last(ReplayWord::end, {std::to_string(point_), std::to_string(status)});
}

}  // namespace run
