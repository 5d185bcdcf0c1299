#include "console/number_format.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "text/decimal.h"

namespace console {

namespace {

using text::Decimal;
using text::exact_decimal;
using text::rounded;

constexpr double kAllDigitsLimit = 1e16;
constexpr std::size_t kSignificantDigits = 16;
constexpr int kExponentDigits = 3;

// Strips trailing zeros (and a point left bare) from a digit string with a point.
std::string trim_fraction(std::string digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
    return digits;
}

// A whole magnitude below 10^16 with all its digits.
std::string whole_form(double magnitude) {
    if (magnitude == 0) return "0";
    const Decimal d = exact_decimal(magnitude);
    return d.digits + std::string(static_cast<std::size_t>(d.exponent + 1) - d.digits.size(), '0');
}

// d.ddd without trailing zeros, then E, the sign and three exponent digits.
std::string exponent_form(double magnitude) {
    const Decimal r = rounded(exact_decimal(magnitude), kSignificantDigits);
    const std::string mantissa = trim_fraction(r.digits.substr(0, 1) + "." + r.digits.substr(1));
    std::string exponent = std::to_string(std::abs(r.exponent));
    exponent.insert(0, static_cast<std::size_t>(kExponentDigits) - exponent.size(), '0');
    return mantissa + (r.exponent < 0 ? "E-" : "E+") + exponent;
}

// Fixed point for a value from 0.1 upward that is not whole: the integer
// digits (none below 1), the point, the fraction without trailing zeros.
std::string fixed_form(double magnitude) {
    const Decimal r = rounded(exact_decimal(magnitude), kSignificantDigits);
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
        text += whole_form(magnitude);
    } else if (!whole && magnitude >= 0.1) {
        text += fixed_form(magnitude);
    } else {
        text += exponent_form(magnitude);
    }
    text += ' ';
    return text;
}

}  // namespace console
