// The terminal bell keeps the tones' timing: each tone's bell is due when
// the tone would start, after those queued before it.

#include <gtest/gtest.h>

#include <chrono>

#include "devices/terminal/terminal_bells.h"

namespace {

using devices::terminal::BellTimes;
using std::chrono::milliseconds;

TEST(TerminalBells, EachToneRingsWhenItWouldStart) {
    const BellTimes::Clock::time_point t0{std::chrono::seconds(100)};
    BellTimes bells;
    EXPECT_FALSE(bells.next());
    bells.queue(t0, 0.25);
    bells.queue(t0, 0.25);  // queued at once: starts when the first ends
    EXPECT_EQ(bells.next(), t0);
    EXPECT_EQ(bells.take_due(t0), 1);
    EXPECT_EQ(bells.next(), t0 + milliseconds(250));
    EXPECT_EQ(bells.take_due(t0 + milliseconds(249)), 0);
    EXPECT_EQ(bells.take_due(t0 + milliseconds(250)), 1);
    EXPECT_FALSE(bells.next());

    // After a silence a tone starts when it is queued; bells missed while
    // nobody looked all ring.
    bells.queue(t0 + milliseconds(900), 0.1);
    bells.queue(t0 + milliseconds(900), 0.1);
    EXPECT_EQ(bells.next(), t0 + milliseconds(900));
    EXPECT_EQ(bells.take_due(t0 + milliseconds(2000)), 2);
}

}  // namespace
