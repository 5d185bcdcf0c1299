// The four-digit generator against scripted clock readings.

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <deque>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "console/console.h"
#include "devices/headless/headless_device.h"
#include "game/four_digits.h"
#include "game_run.h"

using game::FourDigits;
using game::Variant;

namespace {

constexpr double kTick = 65536.0 / 1193180.0;
// A draw reading the clock this often has not ended by itself.
constexpr int kEndlessReadings = 100000;

// A device that is only a clock: the scripted readings, then one tick more
// at every reading (back to 0 at midnight), so that every redraw sees the
// clock move on.
class ClockOnly : public console::Device {
public:
    explicit ClockOnly(std::vector<double> readings) : script_(readings.begin(), readings.end()) {}

    double clock_reading() override {
        if (++readings_ > kEndlessReadings) throw std::runtime_error("the draw does not end");
        if (!script_.empty()) {
            last_ = script_.front();
            script_.pop_front();
        } else {
            last_ = std::fmod(last_ + kTick, console::kSecondsPerDay);
        }
        return last_;
    }
    int readings() const { return readings_; }

    void present(const console::Screen&) override {}
    void pump_keys(console::KeyQueue&, double) override {}
    void pause(double) override {}
    void queue_tone(double, double) override {}
    int tones_pending() override { return 0; }
    void drain_tones() override {}

private:
    std::deque<double> script_;
    double last_ = 0;
    int readings_ = 0;
};

// A clock as the headless device runs it: each reading a millisecond after
// the one before, shown in whole ticks, back to 0 at midnight.
class MillisecondClock : public ClockOnly {
public:
    explicit MillisecondClock(double start) : ClockOnly({}), now_(start) {}
    double clock_reading() override {
        ClockOnly::clock_reading();
        now_ += 0.001;
        return console::tick_clock(std::fmod(now_, console::kSecondsPerDay));
    }
    double now() const { return now_; }

private:
    double now_;
};

struct Drawn {
    FourDigits result;
    int readings;
    std::uint32_t state_after;
};

template <typename Clock = ClockOnly>
Drawn draw_on(Clock& clock, Variant variant, const FourDigits& player, float reply) {
    console::Console con(clock);
    game::GameState g;
    g.player_number = player;
    g.reply = reply;
    const FourDigits result = game::draw_four_digits(variant, g, con);
    return {result, clock.readings(), con.chance().state()};
}

Drawn draw(Variant variant, const FourDigits& player, float reply, std::vector<double> readings) {
    ClockOnly clock(std::move(readings));
    return draw_on(clock, variant, player, reply);
}

std::string shown(const FourDigits& f) {
    std::ostringstream out;
    for (int k = 1; k <= 4; ++k) out << f[k] << (k < 4 ? " " : "");
    return out.str();
}

// What every result must be: four whole numbers, pairwise different, each
// within one of the player's digit at the mirrored position.
std::string fault_of(const FourDigits& result, const FourDigits& player) {
    for (int k = 1; k <= 4; ++k) {
        const float base = player[5 - k];
        if (result[k] != std::nearbyint(result[k])) return "position " + std::to_string(k) + " is not whole";
        if (result[k] < base - 1 || result[k] > base + 1) return "position " + std::to_string(k) + " is out of range";
        for (int j = 1; j < k; ++j) {
            if (result[j] == result[k])
                return "positions " + std::to_string(j) + " and " + std::to_string(k) + " repeat";
        }
    }
    return {};
}

const std::vector<double> kAll28(4, 28.0);

}  // namespace

TEST(FourDigits, WorkedExamplesReadTheClockOncePerPosition) {
    const struct {
        Variant variant;
        float reply;
        FourDigits expected;
    } cases[] = {
        {Variant::secret, 0, digits(5, 2, 3, 1)},
        {Variant::guess, 11, digits(5, 4, 3, 2)},
    };
    for (const auto& c : cases) {
        const Drawn d = draw(c.variant, digits(1, 2, 3, 4), c.reply, kAll28);
        EXPECT_EQ(d.result, c.expected) << shown(d.result);
        EXPECT_EQ(d.readings, 4);
    }
}

TEST(FourDigits, RepairChecksRedrawFromTheFirstRepeatedPositionOn) {
    const struct {
        double first_pass;  // the clock for the first four draws
        FourDigits expected;
        int readings;  // 4 + the positions drawn again
    } cases[] = {
        {34, digits(4, 3, 2, 1), 7},  // 4 4 2 1: positions 2, 3 and 4 again
        {43, digits(4, 3, 2, 0), 6},  // 4 3 3 1: positions 3 and 4 again, although 4 repeated nothing
        {3, digits(4, 3, 2, 0), 5},   // 4 3 2 2: position 4 again
    };
    for (const auto& c : cases) {
        const double c0 = c.first_pass;
        const Drawn d = draw(Variant::secret, digits(1, 2, 3, 4), 0, {c0, c0, c0, c0, c0 + 1, c0 + 1, c0 + 1});
        EXPECT_EQ(d.result, c.expected) << "clock " << c0 << ": " << shown(d.result);
        EXPECT_EQ(d.readings, c.readings) << "clock " << c0;
    }
}

TEST(FourDigits, EveryPlayersNumberGivesFourDifferentNeighboursInBothVariants) {
    const float replies[] = {0, -7, 2.5f, 11, 40, 1e7f, 1e30f, FLT_MAX};
    int failures = 0;
    std::string first_failure;
    int index = 0;
    for (float a = 0; a <= 9; ++a) {
        for (float b = 0; b <= 9; ++b) {
            for (float c = 0; c <= 9; ++c) {
                for (float d = 0; d <= 9; ++d) {
                    if (a == b || a == c || a == d || b == c || b == d || c == d) continue;
                    const FourDigits player = digits(a, b, c, d);
                    // Spread the calls over the day; each sees its own readings.
                    const double start = std::fmod(++index * 17.3, 86400.0);
                    std::vector<std::pair<Variant, float>> calls = {{Variant::secret, 0}};
                    for (const float r : replies) calls.emplace_back(Variant::guess, r);
                    for (const auto& [variant, reply] : calls) {
                        std::string fault;
                        try {
                            fault = fault_of(draw(variant, player, reply, {start}).result, player);
                        } catch (const std::exception& e) {
                            fault = e.what();
                        }
                        if (!fault.empty() && failures++ == 0) {
                            first_failure = shown(player) +
                                            (variant == Variant::secret ? " secret" : " guess, reply ") +
                                            (variant == Variant::secret ? "" : std::to_string(reply)) + ": " + fault;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0) << "first: " << first_failure;
}

// Nothing keeps a position within the digits: next to a 0 it can be -1,
// next to a 9 it can be 10, in both variants.
TEST(FourDigits, NeighboursOfZeroAndNineLeaveTheDigits) {
    const struct {
        FourDigits player;
        int position;  // the one whose base digit is 0 or 9
        float beyond;
    } cases[] = {{digits(0, 5, 7, 3), 4, -1}, {digits(3, 5, 7, 9), 1, 10}};
    for (const auto& c : cases) {
        for (const Variant variant : {Variant::secret, Variant::guess}) {
            int beyond = 0;
            for (int i = 0; i < 200; ++i) {
                const Drawn d = draw(variant, c.player, 11, {1000 + i * 3 * kTick});
                EXPECT_EQ(fault_of(d.result, c.player), "") << shown(d.result);
                beyond += d.result[c.position] == c.beyond;
            }
            EXPECT_GT(beyond, 0) << shown(c.player) << ": position " << c.position << " never " << c.beyond;
        }
    }
}

// A reply of a million or more moves the seeds of positions 1 and 2 only
// once in a few ticks; such draws still end by the checks, not settled.
TEST(FourDigits, SlowlyMovingSeedsAreLeftToTheRepairChecks) {
    // 4 4 2 1 at first; position 2 takes about half a second to move on.
    MillisecondClock clock(43233.891);
    const Drawn d = draw_on(clock, Variant::guess, digits(1, 2, 4, 5), 4000000);
    EXPECT_EQ(d.result, digits(4, 3, 2, 1)) << shown(d.result);
    EXPECT_NEAR(clock.now() - 43233.891, 0.44, 0.01);

    // Each draw from the clock 36000 + 7.3 i (i = 0 .. 19), as the repair
    // checks alone end it: each position drawn again from its seed until
    // the four differ.
    const struct {
        float reply;
        std::array<const char*, 20> expected;
    } cases[] = {
        {1e6f, {"5 3 2 1", "6 4 2 1", "6 4 2 1", "4 3 2 1", "5 4 2 1", "5 4 3 1", "5 4 2 1",
                "5 4 2 1", "5 4 2 1", "5 4 2 1", "6 4 1 0", "5 4 2 1", "5 4 3 1", "5 4 2 1",
                "5 4 3 1", "5 4 2 1", "5 4 2 1", "5 4 2 1", "5 3 1 2", "6 4 2 1"}},
        {2e6f, {"5 4 2 0", "5 4 2 1", "5 4 2 1", "5 4 2 1", "5 3 2 0", "4 3 2 1", "5 3 2 1",
                "5 3 2 1", "5 4 2 1", "5 4 2 1", "5 4 1 0", "5 4 2 1", "6 4 3 1", "6 4 2 1",
                "5 4 3 1", "5 4 2 1", "4 3 2 1", "4 3 2 1", "5 4 1 2", "5 4 2 1"}},
        {4e6f, {"5 4 2 0", "5 4 2 1", "5 4 2 1", "6 4 2 1", "6 4 2 1", "5 4 2 1", "5 4 2 1",
                "5 4 2 1", "5 4 2 1", "5 4 2 1", "5 4 1 0", "4 3 2 1", "4 3 1 0", "4 3 2 1",
                "4 5 2 1", "5 4 2 1", "5 4 2 1", "5 4 2 1", "5 4 1 2", "5 4 2 0"}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const double start = 36000 + static_cast<double>(i) * 7.3;
            MillisecondClock clock_from(start);
            EXPECT_EQ(shown(draw_on(clock_from, Variant::guess, digits(1, 2, 4, 5), c.reply).result), c.expected[i])
                << "reply " << c.reply << ", clock " << start;
        }
    }
}

// Digits that no repair could ever make differ, and seeds the clock does not
// change: the draw still ends, in bounded time, with four different numbers.
TEST(FourDigits, DrawsTheChecksCannotEndAreSettled) {
    const struct {
        const char* what;
        Variant variant;
        FourDigits player;
        float reply;
        std::vector<double> readings;
        bool whole_digits;  // then each position also stays within one of its digit
    } cases[] = {
        {"digits too close: only -1, 0 and 1", Variant::secret, digits(0, 0.1f, 0.2f, 0.3f), 0, {500}, false},
        {"fractions near each other", Variant::guess, digits(1, 1.2f, 1.4f, 1.6f), 3, {500}, false},
        {"a pass 4 3 2 leaves position 4 nothing", Variant::secret, digits(3, 2, 4, 5), 0, {20, 20, 20, 20}, true},
        {"digit 4 is 0: its seed is always 0", Variant::secret, digits(2, 1, 7, 0), 0, {27, 27, 27, 27}, true},
        {"digit 3 is 0: its seed is always 0", Variant::secret, digits(5, 1, 0, 2), 0, {900}, true},
        {"reply 0: the seed of position 4 is always 0", Variant::guess, digits(2, 6, 3, 1), 0, {1000}, true},
        {"a reply whose seed is beyond the float range", Variant::guess, digits(0, 1, 2, 3), FLT_MAX, {700}, true},
        {"a reply whose seeds move once a minute", Variant::guess, digits(1, 2, 4, 5), 1e9f, {700}, true},
        {"every reading 0", Variant::secret, digits(1, 2, 3, 4), 0, std::vector<double>(200, 0.0), true},
    };
    for (const auto& c : cases) {
        for (int shift = 0; shift < 40; ++shift) {
            std::vector<double> readings = c.readings;
            for (double& r : readings) r += shift * kTick;
            Drawn d{};
            ASSERT_NO_THROW(d = draw(c.variant, c.player, c.reply, readings)) << c.what;
            if (c.whole_digits) {
                EXPECT_EQ(fault_of(d.result, c.player), "") << c.what << ": " << shown(d.result);
                continue;
            }
            for (int k = 1; k <= 4; ++k) {
                EXPECT_EQ(d.result[k], std::nearbyint(d.result[k])) << c.what;
                for (int j = 1; j < k; ++j) EXPECT_NE(d.result[j], d.result[k]) << c.what << ": " << shown(d.result);
            }
        }
    }
}

TEST(FourDigits, DeadEndIsSettledAtOnceNearTheDigits) {
    // The first pass 4 3 2 2: position 4 can only be 2, 3 or 4, all taken.
    // Position 3 moves to 1, which leaves 2 to position 4; no more readings.
    const Drawn d = draw(Variant::secret, digits(3, 2, 4, 5), 0, {20, 20, 20, 20});
    EXPECT_EQ(d.result, digits(4, 3, 1, 2)) << shown(d.result);
    EXPECT_EQ(d.readings, 4);
}

TEST(FourDigits, ClockReadingZeroDividesAsOneSecond) {
    // Only the seed of position 4 divides by the clock.
    for (const Variant variant : {Variant::secret, Variant::guess}) {
        const Drawn at_zero = draw(variant, digits(1, 2, 3, 4), 11, {28, 28, 28, 0});
        const Drawn at_one = draw(variant, digits(1, 2, 3, 4), 11, {28, 28, 28, 1});
        EXPECT_EQ(at_zero.readings, 4);
        EXPECT_EQ(at_zero.result, at_one.result) << shown(at_zero.result);
        EXPECT_EQ(at_zero.state_after, at_one.state_after);
    }
}

// On a clock read as the headless device reads it: repair loops that cannot
// end are settled at the first check that shows it, whatever keeps them
// going (a pass that comes back, or no value within reach to take), with
// the readings so far; loops that move go on until they end, or until ten
// seconds of clock (about 10,000 readings here).
TEST(FourDigits, EndlessLoopsAreSettledAtOnceAndMovingOnesGoOn) {
    const struct {
        const char* what;
        Variant variant;
        FourDigits player;
        float reply;
        double start;
        FourDigits expected;
        int readings;
    } cases[] = {
        {"9 8 1 0: position 4, from seed 0 and its own last draw, is 8 at every redraw, as is position 3",
         Variant::secret, digits(9, 8, 1, 0), 0, 300, digits(0, 1, 8, 9), 4},
        {"reply 0 and digit 4 0: the same with the guess's seed of position 4", Variant::guess, digits(1, 2, 9, 0), 0,
         59939.580, digits(0, 10, 2, 1), 4},
        {"digit 3 -0: from seed -0, position 3 is 1 unless the draw before it was exactly 0", Variant::guess,
         digits(7, 1, -0.0f, 6), 4, 84326.911, digits(6, 1, 2, 7), 4},
        {"digit 1 1.5: position 4 is 0 only from the one seed that draws 0 twice", Variant::guess,
         digits(1.5f, 5, 1, 3), 6618, 83678.991, digits(2, 1, 5, 0), 4},
        {"digit 1 2.5: position 4 is 2 or 3, never 4", Variant::guess, digits(2.5f, 2, 4, 6), 24, 32543.973,
         digits(6, 3, 2, 4), 4},
        {"a loop that moves ends by itself", Variant::guess, digits(0, 2, 8, 1), 30, 25548.775, digits(0, 8, 1, -1),
         2840},
        {"seeds that move once a minute: settled after ten seconds", Variant::guess, digits(2, 7, 5, 4), 1e9f,
         46465.328, digits(5, 4, 7, 1), 10045},
    };
    for (const auto& c : cases) {
        MillisecondClock clock(c.start);
        const Drawn d = draw_on(clock, c.variant, c.player, c.reply);
        EXPECT_EQ(d.result, c.expected) << c.what << ": " << shown(d.result);
        EXPECT_EQ(d.readings, c.readings) << c.what;
    }
}

// Reads the clock again where the draw would wait for its next tick, as the
// draw did before it waited.
class ReadsAgain : public devices::headless::HeadlessDevice {
public:
    using HeadlessDevice::HeadlessDevice;
    void wait_for_next_tick(double /*reading*/, int /*readings*/) override {}
};

template <typename Device>
Drawn draw_scripted(const FourDigits& player, float reply, const std::vector<double>& readings, double* now) {
    devices::headless::HeadlessOptions options;
    options.start_clock = 1000;  // once the readings are used up
    Device device(devices::headless::KeyScript{}, options);
    device.script_clock(readings);
    console::Console con(device);
    game::GameState g;
    g.player_number = player;
    g.reply = reply;
    const FourDigits result = game::draw_four_digits(Variant::guess, g, con);
    *now = device.now();
    return {result, 0, con.chance().state()};
}

// Waiting for the next tick gives what reading through it gave, and the
// virtual clock stands where those readings left it. A digit 0 at the
// position the checks redraw from takes up the last value drawn, which the
// first redraw in a tick changes: that redraw is made, not waited out.
TEST(FourDigits, WaitingForTheNextTickGivesWhatReadingThroughItGave) {
    const struct {
        FourDigits player;
        float reply;
        long first_tick;  // the first pass in this tick
        int ticks_later;  // the first redraw; the next tick holds the rest
    } cases[] = {
        {digits(8, 0, 7, 0), 34, 153925, 2},
        {digits(2, 0, 7, 7), 16, 371846, 3},
        {digits(1, 2, 3, 4), 0, 1000, 1},
    };
    for (const auto& c : cases) {
        const double t0 = static_cast<double>(c.first_tick) * kTick;
        const double t1 = t0 + c.ticks_later * kTick;
        const double t2 = t1 + kTick;
        std::vector<double> readings(4, t0);
        readings.insert(readings.end(), 3, t1);
        readings.insert(readings.end(), 12, t2);
        double read_until = 0;
        double waited_until = 0;
        const Drawn read = draw_scripted<ReadsAgain>(c.player, c.reply, readings, &read_until);
        const Drawn waited =
            draw_scripted<devices::headless::HeadlessDevice>(c.player, c.reply, readings, &waited_until);
        EXPECT_EQ(waited.result, read.result) << shown(c.player) << ": " << shown(waited.result);
        EXPECT_EQ(waited.state_after, read.state_after) << shown(c.player);
        EXPECT_EQ(waited_until, read_until) << shown(c.player);
    }
}

// Draws the repair checks cannot end soon (a huge reply: seeds that move
// once a minute) are settled after ten seconds by the clock, also those
// that start in the last ten seconds of the day and go on past midnight.
// With a reply of 1e9 the checks end soon after midnight of themselves; with
// 2e9 they are still redrawing there, and only counting the ten seconds
// across midnight settles them.
TEST(FourDigits, SlowDrawsAreSettledAfterTenSecondsAcrossMidnightToo) {
    constexpr double kTenSecondsOfReadings = 10 / 0.001;
    for (const float reply : {1e9f, 2e9f}) {
        int across_midnight = 0;
        for (double start = console::kSecondsPerDay - 10; start < console::kSecondsPerDay; start += 0.25) {
            MillisecondClock clock(start);
            Drawn d{};
            ASSERT_NO_THROW(d = draw_on(clock, Variant::guess, digits(0, 1, 2, 3), reply)) << reply << " " << start;
            EXPECT_LE(d.readings, kTenSecondsOfReadings + 100) << reply << " " << start;
            EXPECT_EQ(fault_of(d.result, digits(0, 1, 2, 3)), "") << start << ": " << shown(d.result);
            across_midnight += clock.now() > console::kSecondsPerDay;
        }
        EXPECT_GT(across_midnight, 10) << reply;
    }
}
