/*
 * Reads a typed number character by character into sign, digits and exponent, then turns it into a
 * big rational, so no step rounds. Floats take the same route through exact(), and both sides are
 * compared or rounded as fractions. Two operations decide on rounding: one tests whether a float
 * is the nearest to a value, the other cuts a value to a number of decimal digits, and both settle
 * ties to even.
 */
#include "exact_decimal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace fuzz {

namespace {

// Counted from the first non-zero digit, trailing zeros included: 1 followed by a point and 18
// zeros has 19 digits and is worth 0.
constexpr std::size_t kMaxSignificantDigits = 18;
constexpr long kMaxLeadingExponent = 306;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One character at a time, as a typist's line is read from the left.
class Scanner {
public:
    explicit Scanner(std::string_view line) : line_(line) {}
    bool at(std::string_view set) const {
        return pos_ < line_.size() && set.find(line_[pos_]) != std::string_view::npos;
    }
    bool at_digit() const { return pos_ < line_.size() && is_digit(line_[pos_]); }
    // Has no bounds check: call it only after at() or at_digit() returned true, which both rule
    // out the end of the line.
    char take() { return line_[pos_++]; }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<TypedNumber> leading_number(std::string_view line) {
    Scanner in(line);
    while (in.at(" ")) in.take();
    TypedNumber n;
    if (in.at("+-")) n.negative = in.take() == '-';
    bool seen_point = false;
    for (;;) {
        if (in.at_digit()) {
            n.digits += in.take();
            if (!seen_point) ++n.integer_digits;
        } else if (!seen_point && in.at(".")) {
            in.take();
            seen_point = true;
        } else {
            break;
        }
    }
    if (n.digits.empty()) return std::nullopt;
    if (in.at("EeDd")) {
        in.take();
        bool negative = false;
        if (in.at("+-")) negative = in.take() == '-';
        std::string digits;
        while (in.at_digit()) digits += in.take();
        // A mark without digits, as in "1e", leaves the exponent 0; mpz_class would throw on an
        // empty string. The big integer holds an exponent of any length.
        if (!digits.empty()) n.exponent = mpz_class(digits, 10);
        if (negative) n.exponent = -n.exponent;
    }
    return n;
}

mpq_class power_of_two(unsigned long n) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 2, n);
    return p;
}

mpq_class power_of_ten(long n) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(n < 0 ? -n : n));
    return n < 0 ? mpq_class(1, p) : mpq_class(p);
}

mpq_class decimal_value(std::string_view digits, long exponent_of_last_digit) {
    return mpq_class(mpz_class(std::string(digits), 10)) * power_of_ten(exponent_of_last_digit);
}

mpq_class typed_value(std::string_view item) {
    const auto n = leading_number(item);
    if (!n) return 0;
    const auto first = n->digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    if (n->digits.size() - first > kMaxSignificantDigits) return 0;
    // Starting from mpz_class keeps the subtraction signed. For "0.01e-304" the digits are "001",
    // so 1 - 1 - 2 - 304 = -306, just within the limit.
    const mpz_class leading_exponent =
        mpz_class(static_cast<unsigned long>(n->integer_digits)) - 1 - static_cast<unsigned long>(first) + n->exponent;
    // Must come before the power of ten is built: a long typed exponent would otherwise overflow
    // the long or ask for an enormous integer.
    if (abs(leading_exponent) > kMaxLeadingExponent) return 0;
    const long fraction_digits = static_cast<long>(n->digits.size() - n->integer_digits);
    const mpz_class last_exponent = n->exponent - fraction_digits;  // small: the leading one is within 306
    const mpq_class value = decimal_value(std::string_view(n->digits).substr(first), last_exponent.get_si());
    return n->negative ? mpq_class(-value) : value;
}

mpq_class exact(double d) {
    mpq_class q;
    // The conversion does not round, but d must be finite, so callers sort out infinities and NaN
    // first.
    mpq_set_d(q.get_mpq_t(), d);
    return q;
}

bool is_nearest_float(float f, const mpq_class& x) {
    if (std::isnan(f)) return false;
    // Signs are compared only when neither side is zero, so a negative value that underflows may
    // give a zero of either sign.
    if (f != 0 && x != 0 && (x < 0) != std::signbit(f)) return false;
    const mpq_class target = abs(x);
    const float a = std::fabs(f);
    const float inf = std::numeric_limits<float>::infinity();
    const mpq_class two_128 = power_of_two(128);
    const mpq_class largest = exact(std::numeric_limits<float>::max());
    if (std::isinf(a)) return target >= (largest + two_128) / 2;
    const mpq_class value = exact(a);
    const mpq_class below =
        a == 0 ? mpq_class(-exact(std::numeric_limits<float>::denorm_min())) : exact(std::nextafter(a, 0.0f));
    const float next = std::nextafter(a, inf);
    // Above the largest float, 2^128 stands in for infinity, which has no rational value. The
    // midpoint is then the one the infinity case uses, and the tie there goes to infinity because
    // the largest float's last bit is odd.
    const mpq_class above = std::isinf(next) ? two_128 : exact(next);
    const mpq_class low_mid = (below + value) / 2;
    const mpq_class high_mid = (value + above) / 2;
    if (target < low_mid || target > high_mid) return false;
    // The lowest bit of the pattern is the mantissa's last: 2^24 + 1 lies midway between 2^24,
    // which is even and accepted, and 2^24 + 2, which is odd.
    if (target == low_mid || target == high_mid) return (std::bit_cast<std::uint32_t>(a) & 1) == 0;
    return true;
}

// The magnitude must be above 0 and within double range for the logarithm. The estimate can be one
// off near a power of ten, and the two loops correct it by exact comparison.
Significant round_significant(const mpq_class& magnitude, int count) {
    // The decimal exponent of the first digit: estimated, then made exact.
    long exponent = static_cast<long>(std::floor(std::log10(magnitude.get_d())));
    while (power_of_ten(exponent) > magnitude) --exponent;
    while (power_of_ten(exponent + 1) <= magnitude) ++exponent;

    const mpq_class scaled = magnitude * power_of_ten(count - 1 - exponent);  // in [10^(count-1), 10^count)
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    const mpq_class rest = scaled - mpq_class(whole);
    const mpq_class half(1, 2);
    // With 16 digits, 1 + 2^-16 scales to 1000015258789062.5 and stays at the even ...062, while 1
    // + 3 x 2^-16 gives ...187.5 and goes up to ...188.
    if (rest > half || (rest == half && mpz_odd_p(whole.get_mpz_t()))) ++whole;
    if (mpq_class(whole) == power_of_ten(count)) {  // 99...9.5 rounded up to one more digit
        whole /= 10;
        ++exponent;
    }
    return {whole.get_str(10), exponent};
}

}  // namespace fuzz
