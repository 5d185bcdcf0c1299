#include "console/line_items.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <limits>
#include <string>
#include <system_error>

namespace console {

namespace {

constexpr int kMaxDigits = 18;
constexpr int kMaxDecimalExponent = 306;
// Typed exponents are counted up to this, far beyond any that gives a value.
constexpr long kExponentCap = 1000000;

std::string_view skip_blanks(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_exponent_mark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The number at the start of `item`, blanks skipped.
float leading_number(std::string_view item) {
    item = skip_blanks(item);
    auto digits_from = [&](std::size_t from) {
        while (from < item.size() && is_digit(item[from])) ++from;
        return from;
    };
    const bool negative = !item.empty() && item[0] == '-';
    const std::size_t int_begin = !item.empty() && (item[0] == '+' || negative) ? 1 : 0;
    const std::size_t int_end = digits_from(int_begin);
    std::size_t frac_begin = int_end;
    std::size_t frac_end = int_end;
    if (int_end < item.size() && item[int_end] == '.') {
        frac_begin = int_end + 1;
        frac_end = digits_from(frac_begin);
    }
    if (int_end == int_begin && frac_end == frac_begin) return 0;  // no digit: not a number

    long exponent = 0;
    if (frac_end < item.size() && is_exponent_mark(item[frac_end])) {
        std::size_t j = frac_end + 1;
        const bool negative_exponent = j < item.size() && item[j] == '-';
        if (j < item.size() && (item[j] == '+' || item[j] == '-')) ++j;
        for (; j < item.size() && is_digit(item[j]); ++j) {
            exponent = std::min(exponent * 10 + (item[j] - '0'), kExponentCap);
        }
        if (negative_exponent) exponent = -exponent;
    }

    std::string digits(item.substr(int_begin, int_end - int_begin));
    digits += item.substr(frac_begin, frac_end - frac_begin);
    // A zero keeps the sign it is typed with, as any other value does: -0
    // and -0.0 are minus zero, as -1e-50 is once rounded.
    const float zero = negative ? -0.0f : 0.0f;
    const auto first_significant = digits.find_first_not_of('0');
    if (first_significant == std::string::npos) return zero;
    if (digits.size() - first_significant > kMaxDigits) return 0;
    const long integer_digits = static_cast<long>(int_end - int_begin);
    const long decimal_exponent = integer_digits - 1 - static_cast<long>(first_significant) + exponent;
    if (decimal_exponent > kMaxDecimalExponent || decimal_exponent < -kMaxDecimalExponent) return 0;

    // The significant digits as one whole number, and the power of ten of its last digit.
    const long fraction_digits = static_cast<long>(frac_end - frac_begin);
    std::string number = negative ? "-" : "";
    number += digits.substr(first_significant);
    number += 'e';
    number += std::to_string(exponent - fraction_digits);
    float value = 0;
    const auto read = fast_float::from_chars(number.data(), number.data() + number.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        // Beyond the float range: infinity above it, zero below, as the rounding gives them.
        value = decimal_exponent > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
        return negative ? -value : value;
    }
    return value;
}

}  // namespace

std::string text_item(std::string_view line) {
    line = skip_blanks(line);
    if (!line.empty() && line.front() == '"') {
        const auto close = line.find('"', 1);
        return std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    return std::string(line.substr(0, line.find(',')));
}

float number_item(std::string_view line) { return leading_number(text_item(line)); }

}  // namespace console
