#include "run/replayer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "console/end.h"
#include "run/replay_format.h"
#include "text/text_file.h"

namespace run {

using console::kPollWait;
using text::line_fault;
using console::ProgramEnd;

namespace {

// What the recording holds at `item`, as a mismatch says it.
std::string describe(const ReplayItem& item) {
    const std::string after = " after " + std::to_string(item.point) + " keys calls";
    switch (item.kind) {
        case ReplayItem::Kind::key: return "a key in keys call " + std::to_string(item.point);
        case ReplayItem::Kind::clock: return "a clock reading" + after;
        case ReplayItem::Kind::stop:
            return "the device ending the run in its " + std::string(name_of(item.call)) + " call with status " +
                   std::to_string(item.status) + after;
        case ReplayItem::Kind::end: return "the end of the run with status " + std::to_string(item.status) + after;
    }
    std::abort();  // not a kind
}

}  // namespace

ReplayDevice::ReplayDevice(Device& inner, ReplayScript script)
    : ReplayDevice(inner, std::make_unique<ReplayScript>(std::move(script))) {}

ReplayDevice::ReplayDevice(Device& inner, std::unique_ptr<ReplaySource> recording)
    : ForwardingDevice(inner), recording_(std::move(recording)) {}

const ReplayItem* ReplayDevice::head() {
    const ReplayItem* item = recording_->head();
    if (item) last_line_ = item->line;
    return item;
}

void ReplayDevice::take() {
    last_taken_ = recording_->head()->kind;
    recording_->pop();
}

// Gives `readings` more of the clock item at the head; it is taken once all
// its readings are given.
void ReplayDevice::take_readings(const ReplayItem& clock, std::int64_t readings) {
    taken_ += readings;
    if (taken_ != clock.times) return;
    taken_ = 0;
    take();
}

// The device being watched may still end the replay (its window closed).
template <typename F>
auto ReplayDevice::watched(F&& f) {
    try {
        return f();
    } catch (...) {
        stopped_by_inner_ = true;
        throw;
    }
}

void ReplayDevice::mismatch(const std::string& run_does) {
    const ReplayItem* item = head();
    const std::string has = item ? describe(*item) : std::string("nothing more");
    throw ReplayMismatch(line_fault(last_line_, "the run " + run_does + ", but the recording has " + has + " here"));
}

void ReplayDevice::stop_if_due(DeviceCall call) {
    const ReplayItem* item = head();
    if (!item || item->kind != ReplayItem::Kind::stop || item->point != point_ || item->call != call) return;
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
        if (!keys.push(item->key)) mismatch("has no room for a key in keys call " + std::to_string(point_));
        take();
    }
}

void ReplayDevice::pump_keys(KeyQueue& keys, double max_wait) {
    ++point_;
    stop_if_due(DeviceCall::keys);
    if (const ReplayItem* item = head(); item && item->point < point_) {
        mismatch("asks for keys (call " + std::to_string(point_) + ")");
    }
    const ReplayItem* item = head();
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

double ReplayDevice::clock_reading() {
    stop_if_due(DeviceCall::clock);
    const ReplayItem* item = head();
    if (!item || item->kind != ReplayItem::Kind::clock || item->point != point_) {
        mismatch("reads the clock after " + std::to_string(point_) + " keys calls");
    }
    const double seconds = item->seconds;
    take_readings(*item, 1);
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
        take_readings(*item, readings);
    }
}

void ReplayDevice::drain_tones() {
    stop_if_due(DeviceCall::drain);
    watched([&] { inner().drain_tones(); });
}

// A recording read as it goes is read to its end here: what follows its
// last item is a fault, as it is in one read whole.
void ReplayDevice::check_end(int status) {
    if (stopped_by_inner_) return;
    const ReplayItem* item = head();
    if (last_taken_ == ReplayItem::Kind::stop) return;  // the recording's own stop
    if (item && item->kind == ReplayItem::Kind::end && item->point == point_ && item->status == status) {
        take();
        head();
        return;
    }
    mismatch("ended with status " + std::to_string(status) + " after " + std::to_string(point_) + " keys calls");
}

}  // namespace run
