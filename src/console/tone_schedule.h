#pragma once
// The PC speaker's tones play one after another: a tone queued while others
// sound starts when the last of them ends, one queued in silence at once.
// Every device keeps its tones' timing with this, on its own clock (the real
// one, or the headless device's virtual seconds).

#include <algorithm>
#include <deque>
#include <optional>

namespace console {

// Time: a point on the device's clock; Duration: a length on it
// (Time + Duration is a Time).
template <typename Time, typename Duration>
class ToneSchedule {
public:
    // Queues a tone of `length` at `now`, after those already queued;
    // returns when it starts.
    Time queue(Time now, Duration length) {
        const Time start = std::max(now, last_end_);
        last_end_ = start + length;
        ends_.push_back(last_end_);
        return start;
    }

    // Tones not yet ended by `now`, the one sounding included (the ended
    // ones are forgotten).
    int pending(Time now) {
        while (!ends_.empty() && ends_.front() <= now) ends_.pop_front();
        return static_cast<int>(ends_.size());
    }

    // When the first tone not yet forgotten ends; nothing when none is queued.
    std::optional<Time> next_end() const {
        if (ends_.empty()) return std::nullopt;
        return ends_.front();
    }

    // When the last tone queued ends (the clock's zero before any).
    Time last_end() const { return last_end_; }

    // Forgets the queued tones (their time is taken as spent).
    void clear() { ends_.clear(); }

private:
    std::deque<Time> ends_;
    Time last_end_{};
};

}  // namespace console
