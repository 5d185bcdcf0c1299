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
            if (result[j] == result[k]) return "positions " + std::to_string(j) + " and " + std::to_string(k) + " repeat";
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
        double first_pass;   // the clock for the first four draws
        FourDigits expected;
        int readings;        // 4 + the positions drawn again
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
    for (int a = 0; a <= 9; ++a) {
        for (int b = 0; b <= 9; ++b) {
            for (int c = 0; c <= 9; ++c) {
                for (int d = 0; d <= 9; ++d) {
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
                            first_failure = shown(player) + (variant == Variant::secret ? " secret" : " guess, reply ") +
                                            (variant == Variant::secret ? "" : std::to_string(reply)) + ": " + fault;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0) << "first: " << first_failure;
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
        {1e6f,
         {
          "5 3 2 1", "6 4 2 1", "6 4 2 1", "4 3 2 1", "5 4 2 1", "5 4 3 1", "5 4 2 1",
          "5 4 2 1", "5 4 2 1", "5 4 2 1", "6 4 1 0", "5 4 2 1", "5 4 3 1", "5 4 2 1",
          "5 4 3 1", "5 4 2 1", "5 4 2 1", "5 4 2 1", "5 3 1 2", "6 4 2 1"
         }},
        {2e6f,
         {
          "5 4 2 0", "5 4 2 1", "5 4 2 1", "5 4 2 1", "5 3 2 0", "4 3 2 1", "5 3 2 1",
          "5 3 2 1", "5 4 2 1", "5 4 2 1", "5 4 1 0", "5 4 2 1", "6 4 3 1", "6 4 2 1",
          "5 4 3 1", "5 4 2 1", "4 3 2 1", "4 3 2 1", "5 4 1 2", "5 4 2 1"
         }},
        {4e6f,
         {
          "5 4 2 0", "5 4 2 1", "5 4 2 1", "6 4 2 1", "6 4 2 1", "5 4 2 1", "5 4 2 1",
          "5 4 2 1", "5 4 2 1", "5 4 2 1", "5 4 1 0", "4 3 2 1", "4 3 1 0", "4 3 2 1",
          "4 5 2 1", "5 4 2 1", "5 4 2 1", "5 4 2 1", "5 4 1 2", "5 4 2 0"
         }},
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

// Draws the repair checks cannot end soon (digit 4 is 0: its seed is always
// 0) are settled after ten seconds by the clock, also those that start in
// the last ten seconds of the day and go on past midnight.
TEST(FourDigits, SlowDrawsAreSettledAfterTenSecondsAcrossMidnightToo) {
    const int ten_seconds = static_cast<int>(std::ceil(10 / kTick));
    int across_midnight = 0;
    for (double start = console::kSecondsPerDay - 10; start < console::kSecondsPerDay; start += kTick) {
        Drawn d{};
        ASSERT_NO_THROW(d = draw(Variant::secret, digits(2, 1, 7, 0), 0, {start, start, start, start})) << start;
        EXPECT_LE(d.readings, 4 + ten_seconds + 1) << start;
        EXPECT_EQ(fault_of(d.result, digits(2, 1, 7, 0)), "") << start << ": " << shown(d.result);
        across_midnight += start + d.readings * kTick > console::kSecondsPerDay;
    }
    EXPECT_GT(across_midnight, 10);
}
