#pragma once
// The terminal bell standing in for tones nobody would hear (over SSH, or
// without an audio device): each such tone rings it once when the tone
// starts, so the bells keep the tones' timing.

#include <chrono>
#include <deque>
#include <optional>

namespace devices::terminal {

class BellTimes {
public:
    using Clock = std::chrono::steady_clock;

    // A bell due at `start`, after those already waiting.
    void ring_at(Clock::time_point start) { starts_.push_back(start); }

    // How many bells are due by `now`; they are then taken.
    int take_due(Clock::time_point now) {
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
};

}  // namespace devices::terminal
