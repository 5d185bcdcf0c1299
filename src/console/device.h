#pragma once
// What differs between the ways of showing the console: a window, a
// terminal, or nothing at all (headless). The console keeps every rule of
// placement, colour, input and timing; a device only shows frames, delivers
// keys, plays tones and reads the time.

#include <cstdint>
#include <limits>
#include <string_view>

#include "console/key_queue.h"
#include "console/screen.h"

namespace console {

// The wait of a key poll when the game does nothing but poll (a menu, "press
// any key", line input): nothing changes until a key comes, so a device
// need not wake up at all.
inline constexpr double kWaitForever = std::numeric_limits<double>::infinity();
// The wait of a key poll when the game did something since its last poll
// (and may do more): short enough to go on soon, long enough not to spin.
inline constexpr double kPollWait = 0.05;

class Device {
public:
    virtual ~Device() = default;

    // Shows the screen as it stands. Called only when screen.version moved.
    virtual void present(const Screen& screen) = 0;

    // Moves the keys that have arrived into `keys` (while it has room).
    // When none is available, may wait up to `max_wait` seconds for one, so
    // that a polling loop does not spin a core; returns as soon as one comes.
    // With kWaitForever a real device sleeps until a key or a quit comes,
    // handling whatever else wakes it (a resize, a window event, its own
    // timers) without returning; a virtual clock takes it as a short wait.
    virtual void pump_keys(KeyQueue& keys, double max_wait) = 0;

    // Pauses the program for about `seconds` without reading keys.
    virtual void pause(double seconds) = 0;

    // Seconds since midnight, as the clock of the day shows it (in ticks of
    // 65536/1193180 s for a real clock).
    virtual double clock_reading() = 0;

    // The game would now read the clock `readings` times in a row, again and
    // again for as long as all of them read `reading`, every round coming
    // out the same: a loop that only waits for the clock's next tick. Waits
    // that out without reading the clock: a real clock sleeps until its
    // next tick (returning sooner is no fault: the game reads and asks
    // again), a virtual or recorded clock passes over the readings that
    // loop would have made. By default nothing: the game reads at once.
    virtual void wait_for_next_tick(double /*reading*/, int /*readings*/) {}

    // Queues one square-wave tone after those already queued.
    virtual void queue_tone(double frequency, double seconds) = 0;
    // Tones queued and not yet finished, the one sounding included.
    virtual int tones_pending() = 0;

    // Waits until every queued tone has played.
    virtual void drain_tones() = 0;

    // The game is about to wait for any key (a page to read, a message to
    // see); a device may tell the player so. Nothing by default.
    virtual void expect_any_key() {}
    // A countdown runs in which any key stays where the game is and waiting
    // leaves it; a device may tell the player so, once. Nothing by default.
    virtual void expect_key_to_stay() {}
};

// Seconds since midnight on a clock that advances in whole ticks.
double tick_clock(double seconds_since_midnight);
// The whole ticks from midnight to a time, and the clock at the start of a tick.
double ticks_at(double seconds_since_midnight);
double clock_at_tick(double ticks);
// Seconds from `now` (seconds since midnight, not in ticks) until a clock
// in ticks reads a later tick than `reading`: 0 once it does (or the day
// turned), at most one tick.
double seconds_until_tick_after(double reading, double now);

// The seconds of a day, and the one rule for a clock of the day, whoever
// gives it (--clock, the page's ?clock=, a recording's clock readings):
// seconds since midnight from 0 to a whole day, both ends taken. The day's
// end is its next midnight: a clock started there reads as one started at 0.
inline constexpr double kSecondsPerDay = 86400;
constexpr bool is_clock_of_day(double seconds) { return seconds >= 0 && seconds <= kSecondsPerDay; }
inline constexpr std::string_view kClockOfDayRange = "0 to 86400";

}  // namespace console
