#pragma once
// Decimal digits of binary floating-point values, and decimal text read as
// them, without the C library: no locale setting of the process (a decimal
// comma, say) changes what is read or written, and every platform the game
// is built for gives the same digits.

#include <optional>
#include <string>
#include <string_view>

namespace text {

// A positive value d1.d2d3... x 10^exponent; `digits` starts with a digit
// other than 0.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Every digit of a finite value above 0, exactly (no trailing zeros).
Decimal exact_decimal(double magnitude);

// `d` rounded to `count` significant digits, halves to even; exactly
// `count` digits, zeros appended where `d` has fewer.
Decimal rounded(const Decimal& d, std::size_t count);

// The shortest text that reads back as `value`, in fixed point or with an
// exponent (d.ddde+XX), whichever is shorter (as std::to_chars writes it).
std::string shortest_text(double value);

// A decimal number that is the whole of `text` ("-2.5", "1e-3"; no sign
// "+", no blanks): the nearest double.
std::optional<double> double_of(std::string_view text);

}  // namespace text
