#include "console/chance.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace console {

namespace {
constexpr std::uint32_t kMultiplier = 134775813u;
constexpr double kScale = 2147483648.0;  // 2^31

// The multiplier's inverse modulo 2^32, by Newton's iteration (each step
// doubles the correct low bits; an odd number is its own inverse to 3 bits).
constexpr std::uint32_t inverse(std::uint32_t odd) {
    std::uint32_t x = odd;
    for (int i = 0; i < 4; ++i) x *= 2u - odd * x;
    return x;
}
constexpr std::uint32_t kInverseMultiplier = inverse(kMultiplier);
static_assert(kInverseMultiplier * kMultiplier == 1u);
}  // namespace

std::uint32_t state_before(std::uint32_t state) { return (state - 1u) * kInverseMultiplier; }

bool fits_float(double x) {
    // Half an ulp above FLT_MAX: from here on round-to-nearest gives infinity.
    constexpr double kOverflow = 0x1.ffffffp127;
    return !(std::fabs(x) >= kOverflow);
}

std::uint32_t float_bits(double x) {
    const float f = fits_float(x)
                        ? static_cast<float>(x)
                        : std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(x > 0 ? 1 : -1));
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&bits, &f, sizeof bits);  // not std::bit_cast, which not every standard library has yet
    return bits;
}

float float_of_bits(std::uint32_t bits) {
    float f = 0;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void Chance::reseed(double x) { state_ = float_bits(x); }

double Chance::random_next() {
    state_ = state_ * kMultiplier + 1u;
    last_ = state_ >> 1;
    return static_cast<double>(last_) / kScale;
}

double Chance::random_arg(double x) {
    if (x < 0) {
        reseed(x);
        return random_next();
    }
    if (x == 0) {
        // L counts as a signed value: all bits set at start read as -1.
        return static_cast<double>(static_cast<std::int32_t>(last_)) / kScale;
    }
    return random_next();
}

}  // namespace console
