// The four-digit generator: positions 1 to 4 are drawn in order, each from a
// fresh clock reading, then the repair checks redraw until the four differ.
//
// Left as they are, the repair checks would redraw for ever in some cases:
// a pass 4, 3, 2 from the digits 3, 2, 4, 5 leaves position 4 (2, 3 or 4)
// nothing to take; a seed that the clock does not change (a factor of 0,
// or a value too large for its float to follow the clock) gives the same
// value at every redraw. Such a draw is settled instead, at once, when no
// redraw can end the checks: each repeated position takes the nearest whole
// number within one of its base digit that lets the others differ too.
// Every other draw is left exactly as the checks make it, also when a seed
// follows the clock only slowly (a reply of a million moves its seeds once
// in a few ticks), unless the checks are still redrawing after
// kSettleAfterSeconds by the clock.

#include "game/four_digits.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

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

// Position k lands near the player's digit at the mirrored position 5 - k.
Draw draw_position(Variant variant, int k, const GameState& g, console::Console& con) {
    Draw d;
    d.clock = con.clock_seconds();
    con.reseed(seed_of(variant, k, d.clock, g));
    const double r1 = con.random_arg(g.player_number[k]);
    const double r2 = con.random_arg(9);
    d.x = r1 + ((base_of(k, g) + r2) - 1);
    d.value = static_cast<float>(std::nearbyint(d.x));  // halves to even
    return d;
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
    r.bounded = r.high - r.low <= kWidestRange && std::fabs(r.low) < kWholeFloatsEnd &&
                std::fabs(r.high) < kWholeFloatsEnd;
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

// The nominal range, unless the position's seed is fixed (then only what
// that seed gives) or its own digit is negative (then the digit reseeds the
// generator and the draw is fixed).
Range reachable_range(Variant variant, int k, const GameState& g) {
    const double digit = g.player_number[k];
    const double base = base_of(k, g);
    if (!seed_is_fixed(variant, k, g) && !(digit < 0)) return nominal_range(k, g);
    console::Chance chance;
    chance.reseed(seed_of(variant, k, kOneTick, g));
    if (digit == 0) {
        // The first draw repeats an earlier value, anything in [0, 1).
        const double r2 = chance.random_arg(9);
        return range_of_x(r2 + (base - 1) - kLowSlack, r2 + base);
    }
    const double r1 = chance.random_arg(digit);
    const double r2 = chance.random_arg(9);
    const double x = r1 + ((base + r2) - 1);
    return range_of_x(x, x);
}

struct PositionRanges {
    Ranges reachable{};
    Ranges nominal{};
};

PositionRanges ranges_of(Variant variant, const GameState& g) {
    PositionRanges r;
    for (int k = 1; k <= kPositions; ++k) {
        r.reachable[k] = reachable_range(variant, k, g);
        r.nominal[k] = nominal_range(k, g);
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
FourDigits settle(const FourDigits& p, const ByPosition<Draw>& draws, int first,
                  const Ranges& nominal) {
    int start = first;
    while (start > 1 && !can_differ(p, start, nominal)) --start;
    if (start > 1) return settle_from(p, draws, start, &nominal);
    return settle_from(p, draws, first, nullptr);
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
    const auto draw_from = [&](int first) {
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
        if (too_long || !can_differ(p, first, ranges.reachable)) return settle(p, draws, first, ranges.nominal);
        draw_from(first);
    }
    return p;
}

}  // namespace game
