#include "console/number_format.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace console {

namespace {

constexpr double kAllDigitsLimit = 1e16;
constexpr int kSignificantDigits = 16;

// Strips trailing zeros (and a point left bare) from a digit string with a point.
std::string trim_fraction(std::string digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
    return digits;
}

// |v| rounded to 16 significant digits: the digits without the point and
// the decimal exponent of the first. glibc's printf rounds the exact binary
// value, halves to even.
struct Rounded {
    std::string digits;
    int exponent;
};

Rounded round_significant(double magnitude) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", kSignificantDigits - 1, magnitude);
    const std::string_view text(buf);
    const auto e = text.find('e');
    std::string digits(1, text[0]);
    digits += text.substr(2, e - 2);
    return {digits, std::atoi(buf + e + 1)};
}

std::string exponent_form(double magnitude) {
    const Rounded r = round_significant(magnitude);
    const std::string mantissa = trim_fraction(r.digits.substr(0, 1) + "." + r.digits.substr(1));
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%03d", r.exponent < 0 ? '-' : '+', std::abs(r.exponent));
    return mantissa + exponent;
}

// Fixed point for a value from 0.1 upward that is not whole: the integer
// digits (none below 1), the point, the fraction without trailing zeros.
std::string fixed_form(double magnitude) {
    const Rounded r = round_significant(magnitude);
    const auto integer_digits = static_cast<std::size_t>(r.exponent + 1);  // 0 for .1 to .999
    return trim_fraction(r.digits.substr(0, integer_digits) + "." + r.digits.substr(integer_digits));
}

}  // namespace

std::string format_number(float value) {
    const double v = value;
    std::string text(1, std::signbit(v) && v != 0 ? '-' : ' ');
    // The game never makes these; they get a word in the number's frame.
    if (!std::isfinite(v)) return text + (std::isnan(v) ? "NAN " : "INF ");
    const double magnitude = std::fabs(v);
    const bool whole = magnitude == std::floor(magnitude);
    if (whole && magnitude < kAllDigitsLimit) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", magnitude);
        text += buf;
    } else if (!whole && magnitude >= 0.1) {
        text += fixed_form(magnitude);
    } else {
        text += exponent_form(magnitude);
    }
    text += ' ';
    return text;
}

}  // namespace console
