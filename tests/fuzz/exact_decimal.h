#pragma once
// Exact decimal arithmetic for the fuzz checks: what a typed number is worth
// and how a float's exact value rounds to decimal digits, worked out with big
// rationals (GMP) instead of the C library conversions the console uses.

#include <gmpxx.h>

#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// The number at the start of a line's first item, read by the grammar alone.
struct TypedNumber {
    bool negative = false;
    std::string digits;  // every mantissa digit: the integer part, then the fraction
    std::size_t integer_digits = 0;
    mpz_class exponent;  // the exponent as typed, 0 without one
};

// The longest number at the start of the line after its leading blanks: an
// optional sign, digits with at most one point (at least one digit), then
// optionally E or D (either case), an optional sign and digits.
std::optional<TypedNumber> leading_number(std::string_view line);

// The exact value a typed item stands for as a number: 0 without a number,
// with more than 18 digits from the first non-zero one, or when the first
// non-zero digit's decimal exponent lies beyond 306 either way.
mpq_class typed_value(std::string_view item);

// The exact value of a double (every finite double is a binary fraction).
mpq_class exact(double d);

// 2^n.
mpq_class power_of_two(unsigned long n);
// 10^n for any sign of n.
mpq_class power_of_ten(long n);

// Whether f is the 32-bit float nearest to x, a tie going to the even
// mantissa: infinity from halfway between the largest float and 2^128 on,
// and 0 (of either sign) up to half the smallest subnormal.
bool is_nearest_float(float f, const mpq_class& x);

// A positive value rounded to `count` significant decimal digits, halves to
// even: `count` digits, the first non-zero, and the decimal exponent of the
// first; the rounded value is digits x 10^(exponent - count + 1).
struct Significant {
    std::string digits;
    long exponent = 0;
};
Significant round_significant(const mpq_class& magnitude, int count);

// digits x 10^exponent_of_last_digit, exactly.
mpq_class decimal_value(std::string_view digits, long exponent_of_last_digit);

}  // namespace fuzz
