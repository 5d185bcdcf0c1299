/*
 * Keeps two kinds of time apart: deadlines and pauses run on the steady clock, which a change of
 * the system's time does not move, while the time of the day comes from the system clock. Pauses
 * share one loop that asks its check, sleeps until the nearer of two times and looks again.
 */
#include "devices/platform/real_clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "console/device.h"
#include "devices/platform/system.h"

namespace devices::platform {

using namespace console;

SteadyTime steady_after(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

std::optional<SteadyTime> earliest(std::optional<SteadyTime> a, std::optional<SteadyTime> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

int milliseconds_until(std::optional<SteadyTime> when) {
    if (!when) return -1;
    const double ms = std::chrono::duration<double, std::milli>(*when - std::chrono::steady_clock::now()).count();
    // Rounded up so that a wait does not end before `when`: 2.1 ms gives 3. The cap keeps the cast
    // within int.
    return static_cast<int>(std::clamp(std::ceil(ms), 1.0, 1e9));
}

namespace {

// Seconds since midnight by the local clock of the day.
double seconds_of_the_day() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    const std::tm local = local_time(whole);
    // Puts back what whole seconds lose: 01:02:03.25 gives 3723.25.
    const double fraction = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(whole)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace

double clock_of_the_day() { return tick_clock(seconds_of_the_day()); }

double seconds_to_next_tick(double reading) { return seconds_until_tick_after(reading, seconds_of_the_day()); }

void pause_checked(double seconds, const PauseCheck& check) {
    const SteadyTime until = steady_after(seconds);
    for (;;) {
        // Asked before the time is tested, so even a pause of zero seconds runs the check once,
        // and it runs again after the last sleep.
        const std::optional<SteadyTime> next = check();
        const SteadyTime now = std::chrono::steady_clock::now();
        if (now >= until) return;
        const SteadyTime wake = next ? std::min(*next, until) : until;
        const double wait = std::chrono::duration<double>(wake - now).count();
        // The extra nanosecond makes up for the truncation; a time already past sleeps 1 ns and
        // goes back to the check.
        const auto ns = static_cast<long long>(std::max(wait, 0.0) * 1e9) + 1;
        const timespec span{static_cast<std::time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        nanosleep(&span, nullptr);  // a signal cuts it short
    }
}

void pause_plain(double seconds) {
    pause_checked(seconds, [] { return std::optional<SteadyTime>{}; });
}

}  // namespace devices::platform
