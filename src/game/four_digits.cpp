// The four-digit generator: positions 1 to 4 are drawn in order, each from a
// fresh clock reading, then the repair checks redraw until the four differ.
//
// Left as they are, the repair checks would redraw for ever in some cases:
// a pass 4, 3, 2 from the digits 3, 2, 4, 5 leaves position 4 (2, 3 or 4)
// nothing to take; a seed that the clock does not change (a factor of 0,
// or a value too large for its float to follow the clock) gives the same
// value at every redraw. Such a draw is settled instead, at once, when no
// redraw can end the checks: either no values within the positions' reach
// (taken exactly, to the draws of exactly 0 that some seeds give) let them
// differ, or every position left to redraw has a draw the clock does not
// change, so that the checks would only go round the same passes (digits
// 9, 8, 1, 0: position 4, from seed 0 and the last value it drew itself,
// is 8 at every redraw, as position 3 can be). Each repeated
// position then takes the nearest whole number within one of its base
// digit that lets the others differ too.
// Every other draw is left exactly as the checks make it, also when a seed
// follows the clock only slowly (a reply of a million moves its seeds once
// in a few ticks), unless the checks are still redrawing after
// kSettleAfterSeconds by the clock. A redraw that could only repeat the
// pass before it, in the same tick, is not made: the console waits for the
// clock's next tick instead of reading it again and again.

#include "game/four_digits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace game {

namespace {

// The clock's first tick after 0.
constexpr double kOneTick = 65536.0 / console::kTimerHz;

// How long, by the clock, the repair checks may go on redrawing before the
// draw is settled. With replies up to a few million the checks end within
// a few seconds, with ten million nearly always within this; larger replies
// move their seeds so rarely that the game would wait for minutes.
constexpr double kSettleAfterSeconds = 10;

// The smallest value a draw can give lies 2^-31 below b - 1 (random_arg(0)
// before any draw gives -2^-31); this leaves room to spare.
constexpr double kLowSlack = 0x1p-20;
// The smallest draw above 0, and the largest draw.
constexpr double kSmallestDraw = 0x1p-31;
constexpr double kLargestDraw = 1 - 0x1p-31;
// Ranges wider than this come only from values no game produces; they are
// not searched.
constexpr double kWidestRange = 4;
// How far from its draw a settled position may go, each way.
constexpr int kSettleSteps = 8;
// Every whole number of smaller magnitude is a float.
constexpr double kWholeFloatsEnd = 0x1p24;

// One drawn position, what it was before rounding, and the clock it was drawn at.
struct Draw {
    float value = 0;
    double x = 0;
    double clock = 0;
};

// During the first tick after midnight the clock reads 0, which leaves the
// seed of position 4 nothing to divide by: the dividend alone is the seed
// then, as if the clock read 1 second.
double divisor(double clock) { return clock == 0 ? 1.0 : clock; }

// The seeds, in double precision, passed to reseed as they are. A seed
// beyond the float range (from a huge reply) becomes the infinity of its
// sign when reseed rounds it, as the rounding itself gives it: no error
// report, the game goes on, and the seed no longer follows the clock.
double seed_of(Variant variant, int position, double clock, const GameState& g) {
    const FourDigits& n = g.player_number;
    const double reply = g.reply;
    const bool secret = variant == Variant::secret;
    switch (position) {
        case 1: return clock + (secret ? n[1] : reply);
        case 2: return secret ? n[2] - clock : (reply + reply) - clock;
        case 3: return clock * n[3];
        case 4: return (secret ? n[4] : reply) / divisor(clock);
    }
    std::abort();  // not a position
}

double base_of(int position, const GameState& g) { return g.player_number[kPositions + 1 - position]; }

// What a position is before rounding, from its two draws.
double x_of(double r1, double r2, double base) { return r1 + ((base + r2) - 1); }

// Position k drawn at `clock`, on the console's generator or on a copy of
// it: k lands near the player's digit at the mirrored position 5 - k.
template <typename Generator>
Draw draw_at(Variant variant, int k, double clock, const GameState& g, Generator& chance) {
    Draw d;
    d.clock = clock;
    chance.reseed(seed_of(variant, k, clock, g));
    const double r1 = chance.random_arg(g.player_number[k]);
    const double r2 = chance.random_arg(9);
    d.x = x_of(r1, r2, base_of(k, g));
    d.value = static_cast<float>(std::nearbyint(d.x));  // halves to even
    return d;
}

Draw draw_position(Variant variant, int k, const GameState& g, console::Console& con) {
    return draw_at(variant, k, con.clock_seconds(), g, con);
}

// The repair checks, in their order: the first position to draw again, or 0
// when the four differ. Position 1 is never drawn again.
int first_to_redraw(const FourDigits& p) {
    if (p[1] == p[2]) return 2;
    if (p[2] == p[3] || p[1] == p[3]) return 3;
    if (p[3] == p[4] || p[2] == p[4] || p[1] == p[4]) return 4;
    return 0;
}

// ---- what each position can give -------------------------------------------------

// The whole numbers from `low` to `high` that a position's draws can give
// (at least those); not `bounded` when too wide to search.
struct Range {
    double low = 0;
    double high = 0;
    bool bounded = false;

    bool contains(float v) const { return !bounded || (v >= low && v <= high); }
};
using Ranges = ByPosition<Range>;

Range range_of_x(double x_low, double x_high) {
    Range r{std::nearbyint(x_low), std::nearbyint(x_high), false};
    // False for NaN too, and for numbers too large to count through.
    r.bounded =
        r.high - r.low <= kWidestRange && std::fabs(r.low) < kWholeFloatsEnd && std::fabs(r.high) < kWholeFloatsEnd;
    return r;
}

// The seed of a position, when it is the same at every reading of the day.
// The seeds are monotonic in the clock, so equal bits at both ends of the
// day mean equal bits all day.
bool seed_is_fixed(Variant variant, int k, const GameState& g) {
    return console::float_bits(seed_of(variant, k, kOneTick, g)) ==
           console::float_bits(seed_of(variant, k, console::kSecondsPerDay, g));
}

// b - 1 to b + 1 for a whole base digit b: what the draws of a position give.
Range nominal_range(int k, const GameState& g) {
    const double base = base_of(k, g);
    return range_of_x(base - 1 - kLowSlack, base + 1);
}

// A draw the clock does not change: its seed is fixed, or its own digit is
// negative (then the digit reseeds the generator). What it gives still
// depends on the last value drawn before it where its digit is 0.
bool draw_is_fixed(Variant variant, int k, const GameState& g) {
    return seed_is_fixed(variant, k, g) || g.player_number[k] < 0;
}

// A float's 32 bits as a number in the floats' order, -0 just below +0.
std::uint32_t order_key(std::uint32_t bits) { return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u; }

// Whether the seed of position k has the bits `bits` at some reading of the
// day. From the first tick on the seeds are monotonic in the clock, so the
// first tick at which the seed reaches them, found by halving, tells.
bool seed_can_be(Variant variant, int k, std::uint32_t bits, const GameState& g) {
    const auto bits_at = [&](double tick) {
        return console::float_bits(seed_of(variant, k, console::clock_at_tick(tick), g));
    };
    if (bits_at(0) == bits) return true;  // at 0 position 4 divides by 1 instead
    const auto key_at = [&](double tick) { return order_key(bits_at(tick)); };
    const double last = console::ticks_at(console::kSecondsPerDay);
    const bool rising = key_at(1) <= key_at(last);
    const std::uint32_t target = order_key(bits);
    double low = 1;
    double high = last;
    while (low < high) {
        const double mid = std::floor((low + high) / 2);
        const std::uint32_t key = key_at(mid);
        if (rising ? key < target : key > target) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return bits_at(low) == bits;
}

// The seeds after which the `nth` draw gives exactly 0: a draw gives 0 only
// when it leaves the generator's state at 0 or 1.
std::array<std::uint32_t, 2> seeds_drawing_zero(int nth) {
    std::array<std::uint32_t, 2> seeds{0, 1};
    for (std::uint32_t& s : seeds) {
        for (int i = 0; i < nth; ++i) s = console::state_before(s);
    }
    return seeds;
}

// Whether some reading of the day makes position k's `nth` draw exactly 0.
bool can_draw_zero(Variant variant, int k, int nth, const GameState& g) {
    const auto seeds = seeds_drawing_zero(nth);
    return std::any_of(seeds.begin(), seeds.end(),
                       [&](std::uint32_t seed) { return seed_can_be(variant, k, seed, g); });
}

// Whether some reading makes both draws of position k exactly 0: only the
// seed whose first draw leaves the state at 0 does (the second leaves 1).
bool can_draw_two_zeros(Variant variant, int k, const GameState& g) {
    return seed_can_be(variant, k, console::state_before(0), g);
}

// Whether position k's draws can leave the last value at exactly 0.
bool can_end_with_zero(Variant variant, int k, const GameState& g) {
    const double digit = g.player_number[k];
    if (digit < 0) {
        console::Chance chance;
        draw_at(variant, k, kOneTick, g, chance);
        return chance.last() == 0;
    }
    return can_draw_zero(variant, k, digit == 0 ? 1 : 2, g);
}

// Whether the value that a digit 0 at position k takes up, that of the
// position drawn just before (k - 1 in a pass, 4 of the pass before on a
// redraw from k), can be exactly 0. Past position 1 it is always a draw
// made by this call, in [0, 1).
bool can_take_up_zero(Variant variant, int k, const GameState& g) {
    return can_end_with_zero(variant, k - 1, g) || can_end_with_zero(variant, kPositions, g);
}

// What the draws of position k (2 to 4, the positions drawn again) can give
// at any reading: the one value of a fixed draw, and otherwise what its
// lowest and highest x round to. Both ends are taken exactly: with a base
// digit such as 2.5 or 1.5, or a digit -0 (whose seed -0 draws 0.5), an
// end of x is a tie, and whether a draw of exactly 0 can reach it decides
// whether the position can take the value beyond.
Range reachable_range(Variant variant, int k, const GameState& g) {
    const double digit = g.player_number[k];
    const double base = base_of(k, g);
    console::Chance chance;
    if (draw_is_fixed(variant, k, g)) {
        if (digit != 0) {
            const double x = draw_at(variant, k, kOneTick, g, chance).x;
            return range_of_x(x, x);
        }
        // The first draw takes up the value drawn before.
        chance.reseed(seed_of(variant, k, kOneTick, g));
        const double r2 = chance.random_arg(9);
        const double lowest = can_take_up_zero(variant, k, g) ? 0 : kSmallestDraw;
        return range_of_x(x_of(lowest, r2, base), x_of(kLargestDraw, r2, base));
    }
    const bool zeros = digit == 0 ? can_take_up_zero(variant, k, g) && can_draw_zero(variant, k, 1, g)
                                  : can_draw_two_zeros(variant, k, g);
    return range_of_x(x_of(zeros ? 0 : kSmallestDraw, 0, base), x_of(kLargestDraw, kLargestDraw, base));
}

// What the draw of each position can give, and which draws are fixed.
// Position 1 is never drawn again: its reachable range is left unbounded.
struct PositionRanges {
    Ranges reachable{};
    Ranges nominal{};
    ByPosition<bool> fixed{};
};

PositionRanges ranges_of(Variant variant, const GameState& g) {
    PositionRanges r;
    for (int k = 1; k <= kPositions; ++k) {
        if (k > 1) r.reachable[k] = reachable_range(variant, k, g);
        r.nominal[k] = nominal_range(k, g);
        r.fixed[k] = draw_is_fixed(variant, k, g);
    }
    return r;
}

bool taken_before(const FourDigits& p, int position, float v) {
    for (int j = 1; j < position; ++j) {
        if (p[j] == v) return true;
    }
    return false;
}

// Whether positions `first` to 4 can take values within their ranges that
// differ from each other and from the positions before.
bool can_differ(FourDigits p, int first, const Ranges& ranges) {
    if (first > kPositions) return true;
    const Range& r = ranges[first];
    if (!r.bounded) return true;
    for (double v = r.low; v <= r.high; ++v) {
        p[first] = static_cast<float>(v);
        if (!taken_before(p, first, p[first]) && can_differ(p, first + 1, ranges)) return true;
    }
    return false;
}

// ---- passes that come back ---------------------------------------------------

// Whether the checks, about to redraw from `first` with `chance` as the
// console's generator stands, would redraw for ever because every position
// they redraw has a fixed draw. Each pass then follows from the state
// before it alone (the positions, where the checks start, and the last
// value drawn, which a digit 0 takes up), so a state that comes back comes
// back for ever. The last value after a pass is always that of position 4's
// fixed draw, and the checks never start further left than before, so a
// state comes back, or the checks end, within a few passes.
bool passes_come_back(Variant variant, FourDigits p, int first, console::Chance chance, const GameState& g,
                      const ByPosition<bool>& fixed) {
    struct State {
        FourDigits p;
        int first = 0;
        std::uint32_t last = 0;
        bool operator==(const State&) const = default;
    };
    std::vector<State> seen;
    for (; first != 0; first = first_to_redraw(p)) {
        for (int k = first; k <= kPositions; ++k) {
            if (!fixed[k]) return false;
        }
        const State now{p, first, chance.last()};
        if (std::find(seen.begin(), seen.end(), now) != seen.end()) return true;
        seen.push_back(now);
        for (int k = first; k <= kPositions; ++k) p[k] = draw_at(variant, k, kOneTick, g, chance).value;
    }
    return false;
}

// ---- settling a draw the checks cannot end -------------------------------------

// The whole number next to `value` in direction `dir` (+1 or -1).
float next_whole(float value, float dir) {
    if (std::fabs(value) < kWholeFloatsEnd) return value + dir;
    return std::nextafter(value, dir * std::numeric_limits<float>::infinity());
}

// The whole number nearest to the draw's x that no earlier position holds
// and, given `ranges`, that its range holds and that lets the later ones
// differ.
float settled_value(const FourDigits& p, int k, const Draw& d, const Ranges* ranges) {
    const auto fits = [&](float v) {
        if (taken_before(p, k, v)) return false;
        if (!ranges) return true;
        FourDigits trial = p;
        trial[k] = v;
        return (*ranges)[k].contains(v) && can_differ(trial, k + 1, *ranges);
    };
    if (fits(d.value)) return d.value;
    const float toward_x = d.x < d.value ? -1.0f : 1.0f;
    float near = d.value;
    float far = d.value;
    for (int step = 1; step <= kSettleSteps; ++step) {
        near = next_whole(near, toward_x);
        if (fits(near)) return near;
        far = next_whole(far, -toward_x);
        if (fits(far)) return far;
    }
    return d.value;  // not reached: at most three values are taken
}

FourDigits settle_from(FourDigits p, const ByPosition<Draw>& draws, int start, const Ranges* ranges) {
    for (int k = start; k <= kPositions; ++k) p[k] = settled_value(p, k, draws[k], ranges);
    return p;
}

// Keeps the positions before `first`, which differ, and settles the others
// from the latest position at which values within b - 1 to b + 1 can still
// differ; when none can (digits such as 0, 0.1, 0.2, 0.3 give only -1, 0
// and 1), the repeated ones take the nearest free whole numbers.
FourDigits settle(const FourDigits& p, const ByPosition<Draw>& draws, int first, const Ranges& nominal) {
    int start = first;
    while (start > 1 && !can_differ(p, start, nominal)) --start;
    if (start > 1) return settle_from(p, draws, start, &nominal);
    return settle_from(p, draws, first, nullptr);
}

// ---- waiting for the clock ------------------------------------------------------

// Where a pass of draws began: its first position, and the last value drawn
// before it (which a digit 0 there takes up).
struct Pass {
    int first = 0;
    std::uint32_t last_before = 0;
};

// Whether a pass from `first` whose readings all read the tick of the last
// pass would give that pass again: the last pass began at the same
// position with the same last value, and all its readings were of one
// tick, so every seed and every draw would be the same.
bool repeats_pass(const Pass& last, int first, const ByPosition<Draw>& draws, const console::Chance& chance) {
    if (last.first != first || last.last_before != chance.last()) return false;
    for (int k = first + 1; k <= kPositions; ++k) {
        if (draws[k].clock != draws[first].clock) return false;
    }
    return true;
}

// Seconds from one clock reading to a later one, across midnight too.
double seconds_between(double earlier, double later) {
    return later >= earlier ? later - earlier : later + console::kSecondsPerDay - earlier;
}

}  // namespace

FourDigits draw_four_digits(Variant variant, const GameState& g, console::Console& con) {
    const PositionRanges ranges = ranges_of(variant, g);
    ByPosition<Draw> draws{};
    FourDigits p;
    Pass last_pass;
    const auto draw_from = [&](int first) {
        last_pass = {first, con.chance().last()};
        for (int k = first; k <= kPositions; ++k) {
            Draw& d = draws[k];
            d = draw_position(variant, k, g, con);
            p[k] = d.value;
        }
    };
    draw_from(1);
    const double started = draws[1].clock;
    for (int first = first_to_redraw(p); first != 0; first = first_to_redraw(p)) {
        const bool too_long = seconds_between(started, draws[kPositions].clock) >= kSettleAfterSeconds;
        if (too_long || !can_differ(p, first, ranges.reachable) ||
            passes_come_back(variant, p, first, con.chance(), g, ranges.fixed)) {
            return settle(p, draws, first, ranges.nominal);
        }
        // Redraws in the same tick would only repeat the last pass: the
        // console waits for the tick to move on instead of reading it.
        if (repeats_pass(last_pass, first, draws, con.chance())) {
            con.wait_for_next_tick(draws[first].clock, kPositions + 1 - first);
        }
        draw_from(first);
    }
    return p;
}

}  // namespace game
