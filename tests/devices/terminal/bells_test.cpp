// The terminal bell keeps the tones' timing: each unheard tone's bell is due
// when the tone starts, in the order the tones came.

#include <gtest/gtest.h>

#include <chrono>

#include "devices/terminal/terminal_bells.h"

namespace {

using devices::terminal::BellTimes;
using std::chrono::milliseconds;

TEST(TerminalBells, EachToneRingsWhenItStarts) {
    const BellTimes::Clock::time_point t0{std::chrono::seconds(100)};
    BellTimes bells;
    EXPECT_FALSE(bells.next());
    bells.ring_at(t0);
    bells.ring_at(t0 + milliseconds(250));
    EXPECT_EQ(bells.next(), t0);
    EXPECT_EQ(bells.take_due(t0), 1);
    EXPECT_EQ(bells.next(), t0 + milliseconds(250));
    EXPECT_EQ(bells.take_due(t0 + milliseconds(249)), 0);
    EXPECT_EQ(bells.take_due(t0 + milliseconds(250)), 1);
    EXPECT_FALSE(bells.next());

    // Bells missed while nobody looked all ring.
    bells.ring_at(t0 + milliseconds(900));
    bells.ring_at(t0 + milliseconds(1000));
    EXPECT_EQ(bells.take_due(t0 + milliseconds(2000)), 2);
}

}  // namespace
