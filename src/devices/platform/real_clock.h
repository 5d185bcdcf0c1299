#pragma once
// The real devices' time: the clock of the day and pauses on the monotonic clock.

#include <chrono>
#include <functional>
#include <optional>

namespace devices::platform {

using SteadyTime = std::chrono::steady_clock::time_point;

// The monotonic clock `seconds` from now.
SteadyTime steady_after(double seconds);

// The earlier of two times, either of which may be missing.
std::optional<SteadyTime> earliest(std::optional<SteadyTime> a, std::optional<SteadyTime> b);

// Milliseconds from now until `when`, for a wait in poll() or SDL: at least
// 1, so that a timer already due is handled first; -1 (no limit) without one.
int milliseconds_until(std::optional<SteadyTime> when);

// Seconds since midnight by the local clock of the day, in whole ticks.
double clock_of_the_day();
// Seconds until clock_of_the_day() reads past `reading`: how long a device
// sleeps for Device::wait_for_next_tick.
double seconds_to_next_tick(double reading);

// Sleeps for `seconds`. `check` is called first, after every signal (which
// cuts a sleep short) and at the time it last returned: it may end the pause
// by throwing, and says when it wants to look again (nothing: not before the
// pause is over).
using PauseCheck = std::function<std::optional<SteadyTime>()>;
void pause_checked(double seconds, const PauseCheck& check);

// Sleeps for `seconds`, looking at nothing.
void pause_plain(double seconds);

}  // namespace devices::platform
