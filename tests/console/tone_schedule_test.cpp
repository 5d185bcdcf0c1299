// The tones' timing every device keeps: one after another, each tone's end
// known, on a clock of plain seconds.

#include <gtest/gtest.h>

#include "console/tone_schedule.h"

namespace {

using Schedule = console::ToneSchedule<double, double>;

TEST(ToneSchedule, EachToneStartsWhenTheLastEnds) {
    Schedule tones;
    EXPECT_EQ(tones.queue(10.0, 0.5), 10.0);   // in silence: at once
    EXPECT_EQ(tones.queue(10.0, 0.25), 10.5);  // behind the first
    EXPECT_EQ(tones.queue(10.2, 1.0), 10.75);
    EXPECT_EQ(tones.last_end(), 11.75);
    EXPECT_EQ(tones.pending(10.0), 3);
    EXPECT_EQ(tones.pending(10.5), 2);  // a tone ended at its end
    EXPECT_EQ(tones.next_end(), 10.75);
    EXPECT_EQ(tones.pending(11.75), 0);
    EXPECT_FALSE(tones.next_end());
    // After a silence the next tone starts when it is queued.
    EXPECT_EQ(tones.queue(20.0, 0.1), 20.0);
}

TEST(ToneSchedule, ClearedTonesLeaveTheirEnd) {
    Schedule tones;
    tones.queue(1.0, 2.0);
    tones.clear();
    EXPECT_EQ(tones.pending(1.0), 0);
    EXPECT_EQ(tones.last_end(), 3.0);  // a drained device's clock moves on to it
}

}  // namespace
