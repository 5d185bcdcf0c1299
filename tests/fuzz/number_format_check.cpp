// The number format on arbitrary 32-bit patterns: the text is parsed back
// and must match the float's exact value rounded to 16 significant digits
// (worked out exactly here), in the form the value calls for.

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <regex>

#include "checks.h"
#include "console/number_format.h"
#include "exact_decimal.h"

namespace fuzz {

namespace {

constexpr int kSignificantDigits = 16;
constexpr long kAllDigitsExponent = 16;  // whole values below 10^16 show all their digits

// The three forms of the digits between the sign position and the blank.
const std::regex kWhole("0|[1-9][0-9]*");
const std::regex kFixed("([1-9][0-9]*)?\\.([0-9]*[1-9])");                  // no "0" before the point, no trailing zero
const std::regex kExponent("([1-9])(?:\\.([0-9]*[1-9]))?E([+-][0-9]{3})");  // d.ddd, no trailing zero, no bare point

std::string shown(float value, const std::string& text) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", std::bit_cast<std::uint32_t>(value));
    return "\"" + text + "\" for the float 0x" + hex;
}

// What the rounding to 16 significant digits leaves of |value|.
mpq_class rounded_value(const mpq_class& magnitude) {
    const Significant r = round_significant(magnitude, kSignificantDigits);
    return decimal_value(r.digits, r.exponent - kSignificantDigits + 1);
}

void check_whole(const std::string& body, const mpq_class& magnitude) {
    require(std::regex_match(body, kWhole), "whole value not shown as plain digits");
    require(mpq_class(mpz_class(body, 10)) == magnitude, "whole value's digits differ");
}

void check_fixed(const std::string& body, const mpq_class& magnitude) {
    std::smatch m;
    require(std::regex_match(body, m, kFixed), "not in fixed point");
    const std::string digits = m[1].str() + m[2].str();
    require(digits.size() <= kSignificantDigits, "more than 16 digits");
    require(decimal_value(digits, -static_cast<long>(m[2].length())) == rounded_value(magnitude),
            "fixed point value is not the 16-digit rounding");
}

void check_exponent(const std::string& body, const mpq_class& magnitude) {
    std::smatch m;
    require(std::regex_match(body, m, kExponent), "not in exponent form");
    const std::string digits = m[1].str() + m[2].str();
    require(digits.size() <= kSignificantDigits, "more than 16 digits");
    const long exponent = std::stol(m[3].str());
    require(decimal_value(digits, exponent - static_cast<long>(m[2].length())) == rounded_value(magnitude),
            "exponent form value is not the 16-digit rounding");
}

// Infinities and NaN never come out of the game's arithmetic, and the
// number format does not cover them. Our choice: a word in the number's
// frame, the sign position, "INF" or "NAN", the trailing blank.
void check_non_finite(float value, const std::string& text) {
    const bool nan = std::isnan(value);
    require(text.size() == 5 && text.back() == ' ', "non-finite value out of the number frame");
    require(text.front() == (!nan && value < 0 ? '-' : ' ') || (nan && text.front() == '-'), "sign position");
    require(text.substr(1, 3) == (nan ? "NAN" : "INF"), "non-finite value not shown as INF or NAN");
}

void check_text(float value, const std::string& text) {
    if (!std::isfinite(value)) {
        check_non_finite(value, text);
        return;
    }
    require(text.size() >= 3, "too short");
    require(text.front() == (value < 0 ? '-' : ' '), "sign position");
    require(text.back() == ' ', "no trailing blank");
    const std::string body = text.substr(1, text.size() - 2);
    const mpq_class magnitude = abs(exact(value));
    const bool whole = magnitude.get_den() == 1;
    if (whole && magnitude < power_of_ten(kAllDigitsExponent)) {
        check_whole(body, magnitude);
    } else if (!whole && magnitude >= mpq_class(1, 10)) {
        check_fixed(body, magnitude);
    } else {
        check_exponent(body, magnitude);
    }
}

void check_format(float value) {
    const std::string text = console::format_number(value);
    in_context([&] { check_text(value, text); }, [&] { return shown(value, text); });
}

}  // namespace

void check_number_format(Input input) {
    for (std::size_t at = 0; at + sizeof(float) <= input.size(); at += sizeof(float)) {
        std::uint32_t bits;
        std::memcpy(&bits, input.data() + at, sizeof bits);
        check_format(std::bit_cast<float>(bits));
    }
}

}  // namespace fuzz
