// The four-digit generator: positions 1 to 4 are drawn in order, each from a
// fresh clock reading, then the repair checks redraw until the four differ.

#include "game/four_digits.h"

#include <array>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr int kPositions = 4;
// Every whole number of smaller magnitude is a float.
constexpr double kWholeFloatsEnd = 0x1p24;

// Redraw passes (and restarts from an earlier position) before the repair
// gives up and settles the draw: the digits 0, 0.1, 0.2 and 0.3, for one,
// can only give -1, 0 and 1. Passes that can end need a handful.
constexpr int kMaxTries = 64;
// Clock ticks in a row across which a redraw came out exactly as before: the
// seed of the position it starts with does not follow the clock.
constexpr int kMaxUnchangedTicks = 3;
// Below the lowest value a position can take, with room to spare.
constexpr double kLowSlack = 0x1p-20;
// Wider ranges than this come only from values no game produces.
constexpr double kWidestRange = 4;

// One drawn position and what it came from.
struct Draw {
    float value = 0;
    double x = 0;  // before rounding
    double r1 = 0;
    double r2 = 0;
    double clock = 0;
};

// During the first tick after midnight the clock reads 0, which leaves the
// seed of position 4 nothing to divide by: the dividend alone is the seed
// then, as if the clock read 1 second.
double divisor(double clock) { return clock == 0 ? 1.0 : clock; }

// The seeds, in double precision, passed to reseed as they are. A seed
// beyond the float range (from a huge reply) becomes the infinity of its
// sign when reseed rounds it, as the rounding itself gives it: no error
// report, the game goes on. Such a seed no longer follows the clock; the
// repair watch below deals with that.
double seed_of(Variant variant, int position, double clock, const GameState& g) {
    const FourDigits& n = g.player_number;
    const double reply = g.reply;
    const bool secret = variant == Variant::secret;
    switch (position) {
        case 1: return clock + (secret ? n[1] : reply);
        case 2: return secret ? n[2] - clock : (reply + reply) - clock;
        case 3: return clock * n[3];
        default: return (secret ? n[4] : reply) / divisor(clock);
    }
}

// Position k lands near the player's digit at the mirrored position 5 - k.
Draw draw_position(Variant variant, int k, const GameState& g, console::Console& con) {
    Draw d;
    d.clock = con.clock_seconds();
    con.reseed(seed_of(variant, k, d.clock, g));
    d.r1 = con.random_arg(g.player_number[k]);
    d.r2 = con.random_arg(9);
    const double base = g.player_number[kPositions + 1 - k];
    d.x = d.r1 + ((base + d.r2) - 1);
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

// Whether positions `first` to 4 can still come out different from each
// other and from the ones before, each within the whole numbers its draw
// can give (b - 1 to b + 1 for a whole base digit b). With the digits 3, 2,
// 4, 5 a first pass 4, 3, 2 leaves position 4 (2, 3 or 4) nothing to take:
// the checks, which would redraw it for ever, start from position 3 instead.
bool can_differ(const FourDigits& p, int first, const GameState& g) {
    std::array<double, kPositions + 1> low{};
    std::array<double, kPositions + 1> high{};
    for (int k = first; k <= kPositions; ++k) {
        const double base = g.player_number[kPositions + 1 - k];
        low[static_cast<std::size_t>(k)] = std::nearbyint(base - 1 - kLowSlack);
        high[static_cast<std::size_t>(k)] = std::nearbyint(base + 1);
        if (!(high[static_cast<std::size_t>(k)] - low[static_cast<std::size_t>(k)] <= kWidestRange)) return true;
    }
    FourDigits trial = p;
    // Tries every value for position k, then the positions after it.
    const auto fill = [&](const auto& self, int k) -> bool {
        if (k > kPositions) return true;
        for (double v = low[static_cast<std::size_t>(k)]; v <= high[static_cast<std::size_t>(k)]; ++v) {
            trial[k] = static_cast<float>(v);
            bool free = true;
            for (int j = 1; j < k; ++j) free = free && trial[j] != trial[k];
            if (free && self(self, k + 1)) return true;
        }
        return false;
    };
    return fill(fill, first);
}

// The first position of the next redraw: the one the checks name, or an
// earlier one (never position 1) when from there the checks could not end;
// 0 when not even a redraw from position 2 could.
int redraw_start(const FourDigits& p, int first, bool stuck, const GameState& g) {
    int start = stuck ? first - 1 : first;
    while (start > 1 && !can_differ(p, start, g)) --start;
    return start > 1 ? start : 0;
}

// A redraw pass that draws its first position exactly as before repeats the
// same fault, so the checks wait for the clock to give that position a new
// seed. A seed that the clock does not change (a factor of 0, as the digit
// 4 or a reply of 0 in the seed of position 4, or a value so large that its
// float does not follow the clock) would keep them waiting for ever; the
// watch notices it after a few ticks, and the redraw then starts one
// position earlier, which brings in new values. It also bounds the whole
// repair. Passes that can end are left exactly as they are.
class RepairWatch {
public:
    // After a pass whose first position drew `now` where it drew `before`.
    void note(const Draw& before, const Draw& now) {
        if (now.r1 != before.r1 || now.r2 != before.r2) {
            ++tries_;
            unchanged_ticks_ = 0;
        } else if (now.clock != before.clock) {
            ++unchanged_ticks_;
        }
    }
    // The redraw starts earlier than the checks say.
    void start_over() {
        ++tries_;
        unchanged_ticks_ = 0;
    }
    bool stuck() const { return unchanged_ticks_ >= kMaxUnchangedTicks; }
    bool exhausted() const { return tries_ >= kMaxTries; }

private:
    int tries_ = 0;
    int unchanged_ticks_ = 0;
};

// The whole number next to `value` in direction `dir` (+1 or -1).
float next_whole(float value, float dir) {
    if (std::fabs(value) < kWholeFloatsEnd) return value + dir;
    return std::nextafter(value, dir * std::numeric_limits<float>::infinity());
}

// The drawn value if no earlier position holds it, otherwise the nearest
// whole number to x that none holds.
float nearest_free(const Draw& d, const FourDigits& p, int position) {
    const auto taken = [&](float v) {
        for (int j = 1; j < position; ++j) {
            if (p[j] == v) return true;
        }
        return false;
    };
    if (!taken(d.value)) return d.value;
    const float toward_x = d.x < d.value ? -1.0f : 1.0f;
    float near = d.value;
    float far = d.value;
    // At most three values are taken, so three steps each way always find one.
    for (int step = 1; step < kPositions; ++step) {
        near = next_whole(near, toward_x);
        if (!taken(near)) return near;
        far = next_whole(far, -toward_x);
        if (!taken(far)) return far;
    }
    return far;
}

// When no redraw can end the checks: the positions before `first` already
// differ and stay; each later one keeps its draw unless an earlier one holds
// it, and then takes the nearest free whole number.
FourDigits settle(FourDigits p, const std::array<Draw, kPositions + 1>& draws, int first) {
    for (int k = first; k <= kPositions; ++k) p[k] = nearest_free(draws[static_cast<std::size_t>(k)], p, k);
    return p;
}

}  // namespace

FourDigits draw_four_digits(Variant variant, const GameState& g, console::Console& con) {
    std::array<Draw, kPositions + 1> draws{};  // by position, 1 to 4
    FourDigits p;
    const auto draw_from = [&](int first) {
        for (int k = first; k <= kPositions; ++k) {
            Draw& d = draws[static_cast<std::size_t>(k)];
            d = draw_position(variant, k, g, con);
            p[k] = d.value;
        }
    };
    draw_from(1);
    RepairWatch watch;
    for (int first = first_to_redraw(p); first != 0; first = first_to_redraw(p)) {
        const int start = redraw_start(p, first, watch.stuck(), g);
        if (start == 0 || watch.exhausted()) return settle(p, draws, first);
        if (start != first) watch.start_over();
        const Draw before = draws[static_cast<std::size_t>(start)];
        draw_from(start);
        watch.note(before, draws[static_cast<std::size_t>(start)]);
    }
    return p;
}

}  // namespace game
