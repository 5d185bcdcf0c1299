#pragma once
// The pseudo-random generator: a 32-bit linear congruential state S and its
// last result L, both with all bits set at program start.

#include <cstdint>

namespace console {

class Chance {
public:
    // Restarts the sequence: x rounded to a 32-bit float, its bits become S.
    void reseed(double x);
    // A draw: the next value, a multiple of 2^-31 in [0, 1).
    double random_next();
    // x > 0: a draw; x = 0: the last value again; x < 0: reseed from x, then a draw.
    double random_arg(double x);

    std::uint32_t state() const { return state_; }
    std::uint32_t last() const { return last_; }

private:
    std::uint32_t state_ = 0xFFFFFFFFu;
    std::uint32_t last_ = 0xFFFFFFFFu;
};

// The state whose draw leads to `state`: a draw is S <- S * multiplier + 1.
std::uint32_t state_before(std::uint32_t state);

// Whether x rounds to a finite 32-bit float (NaN counts as fitting).
bool fits_float(double x);
// The bits of x rounded to a 32-bit float; magnitudes beyond the float range
// become the infinity of their sign, as the rounding itself gives them.
std::uint32_t float_bits(double x);
// The 32-bit float whose bits are `bits`.
float float_of_bits(std::uint32_t bits);

}  // namespace console
