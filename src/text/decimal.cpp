#include "text/decimal.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

namespace text {

namespace {

// A whole number in limbs of nine decimal digits, the lowest first.
using Limbs = std::vector<std::uint32_t>;
constexpr std::uint32_t kLimbBase = 1'000'000'000;
constexpr int kLimbDigits = 9;

// Factors small enough that a limb times one fits in 64 bits.
constexpr int kTwoChunk = 29;   // 2^29
constexpr int kFiveChunk = 13;  // 5^13
constexpr int kMantissaBits = 53;
constexpr int kMaxDoubleDigits = 17;  // enough for any double to read back

void multiply(Limbs& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : n) {
        const std::uint64_t v = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(v % kLimbBase);
        carry = v / kLimbBase;
    }
    while (carry != 0) {
        n.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
        carry /= kLimbBase;
    }
}

std::uint32_t power(std::uint32_t base, int exponent) {
    std::uint32_t p = 1;
    for (int i = 0; i < exponent; ++i) p *= base;
    return p;
}

// n times base^exponent, in chunks whose product with a limb fits 64 bits.
void multiply_by_power(Limbs& n, std::uint32_t base, int exponent, int chunk) {
    for (; exponent >= chunk; exponent -= chunk) multiply(n, power(base, chunk));
    if (exponent > 0) multiply(n, power(base, exponent));
}

std::string digits_of(const Limbs& n) {
    std::string text;
    // Most significant first. NOLINTNEXTLINE(modernize-loop-convert): no reverse view in every library we build with
    for (auto limb = n.rbegin(); limb != n.rend(); ++limb) {
        std::string nine(kLimbDigits, '0');
        std::uint32_t v = *limb;
        for (auto digit = nine.rbegin(); digit != nine.rend(); ++digit, v /= 10)
            *digit = static_cast<char>('0' + v % 10);
        text += nine;
    }
    return text.substr(text.find_first_not_of('0'));
}

// Adds one to the last digit of `digits`; false when they were all 9s (and are now all 0s).
bool increment(std::string& digits) {
    // From the last digit. NOLINTNEXTLINE(modernize-loop-convert): no reverse view in every library we build with
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        if (*d != '9') {
            ++*d;
            return true;
        }
        *d = '0';
    }
    return false;
}

std::string exponent_text(int exponent) {
    std::string text = exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
}

// The digits of `d` in fixed point: the point only where digits follow it.
// A whole number is written with the digits of its exact value `exact`
// (they differ from the shortest ones beyond 2^53).
std::string fixed_text(const Decimal& d, const Decimal& exact) {
    const auto count = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    if (count <= d.exponent + 1) {
        return exact.digits + std::string(static_cast<std::size_t>(exact.exponent + 1) - exact.digits.size(), '0');
    }
    const auto point = static_cast<std::size_t>(d.exponent + 1);
    return d.digits.substr(0, point) + "." + d.digits.substr(point);
}

std::string scientific_text(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        text += '.';
        text += d.digits.substr(1);
    }
    return text + exponent_text(d.exponent);
}

Decimal without_trailing_zeros(Decimal d) {
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

}  // namespace

Decimal exact_decimal(double magnitude) {
    // magnitude = mantissa x 2^exponent, the mantissa a whole number.
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kMantissaBits));
    exponent -= kMantissaBits;
    while (mantissa % 2 == 0) {
        mantissa /= 2;
        ++exponent;
    }
    Limbs n;
    for (; mantissa != 0; mantissa /= kLimbBase) n.push_back(static_cast<std::uint32_t>(mantissa % kLimbBase));
    // A negative power of two is a power of five over the same power of ten.
    int last_digit_exponent = 0;
    if (exponent >= 0) {
        multiply_by_power(n, 2, exponent, kTwoChunk);
    } else {
        multiply_by_power(n, 5, -exponent, kFiveChunk);
        last_digit_exponent = exponent;
    }
    Decimal d{digits_of(n), 0};
    d.exponent = last_digit_exponent + static_cast<int>(d.digits.size()) - 1;
    return without_trailing_zeros(std::move(d));
}

Decimal rounded(const Decimal& d, std::size_t count) {
    if (d.digits.size() <= count) return {d.digits + std::string(count - d.digits.size(), '0'), d.exponent};
    Decimal r{d.digits.substr(0, count), d.exponent};
    // The digits dropped: more than half when their first is above 5, or 5
    // with more after it (there are no trailing zeros); exactly half for a lone 5.
    const char first_dropped = d.digits[count];
    const bool exactly_half = first_dropped == '5' && d.digits.size() == count + 1;
    const bool odd = (r.digits.back() - '0') % 2 == 1;
    if (first_dropped > '5' || (first_dropped == '5' && (!exactly_half || odd))) {
        if (!increment(r.digits)) {
            r.digits.front() = '1';  // 99.. became 100..: one digit more, the last dropped
            ++r.exponent;
        }
    }
    return r;
}

std::string shortest_text(double value) {
    if (std::isnan(value)) return "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const Decimal exact = exact_decimal(std::fabs(value));
    Decimal d = exact;
    for (std::size_t count = 1; count <= kMaxDoubleDigits; ++count) {
        d = without_trailing_zeros(rounded(exact, count));
        if (double_of(sign + scientific_text(d)) == value) break;
    }
    const std::string fixed = fixed_text(d, exact);
    const std::string scientific = scientific_text(d);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::optional<double> double_of(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = fast_float::from_chars(text.data(), end, value);
    if (ec != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace text
