#pragma once
// The terminal bell standing in for tones nobody would hear (over SSH, or
// without an audio device): each tone rings it once when the tone would
// start, so the bells keep the tones' timing.

#include <chrono>
#include <deque>
#include <optional>

#include "console/tone_schedule.h"

namespace devices::terminal {

class BellTimes {
public:
    using Clock = std::chrono::steady_clock;

    // A tone of `seconds` queued at `now` after those already queued.
    void queue(Clock::time_point now, double seconds) {
        starts_.push_back(
            tones_.queue(now, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))));
    }

    // How many bells are due by `now`; they are then taken.
    int take_due(Clock::time_point now) {
        tones_.pending(now);  // the tones that ended are forgotten
        int due = 0;
        while (!starts_.empty() && starts_.front() <= now) {
            starts_.pop_front();
            ++due;
        }
        return due;
    }

    // When the next bell is due; nothing when none is waiting.
    std::optional<Clock::time_point> next() const {
        if (starts_.empty()) return std::nullopt;
        return starts_.front();
    }

private:
    std::deque<Clock::time_point> starts_;  // of the tones whose bell has not rung
    console::ToneSchedule<Clock::time_point, Clock::duration> tones_;
};

}  // namespace devices::terminal
