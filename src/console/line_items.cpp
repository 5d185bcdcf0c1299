#include "console/line_items.h"

#include <algorithm>
#include <cstdlib>

namespace console {

namespace {

constexpr int kMaxDigits = 18;
constexpr int kMaxDecimalExponent = 306;

std::string_view skip_blanks(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_exponent_mark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

}  // namespace

std::string text_item(std::string_view line) {
    line = skip_blanks(line);
    if (!line.empty() && line.front() == '"') {
        const auto close = line.find('"', 1);
        return std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    return std::string(line.substr(0, line.find(',')));
}

double number_item(std::string_view line) {
    line = skip_blanks(line);
    auto digits_from = [&](std::size_t from) {
        while (from < line.size() && is_digit(line[from])) ++from;
        return from;
    };
    const std::size_t int_begin = !line.empty() && (line[0] == '+' || line[0] == '-') ? 1 : 0;
    const std::size_t int_end = digits_from(int_begin);
    std::size_t frac_begin = int_end;
    std::size_t frac_end = int_end;
    if (int_end < line.size() && line[int_end] == '.') {
        frac_begin = int_end + 1;
        frac_end = digits_from(frac_begin);
    }
    if (int_end == int_begin && frac_end == frac_begin) return 0;  // no digit: not a number

    long exponent = 0;
    if (frac_end < line.size() && is_exponent_mark(line[frac_end])) {
        std::size_t j = frac_end + 1;
        const bool negative = j < line.size() && line[j] == '-';
        if (j < line.size() && (line[j] == '+' || line[j] == '-')) ++j;
        for (; j < line.size() && is_digit(line[j]); ++j) {
            exponent = std::min(exponent * 10 + (line[j] - '0'), 1000000L);
        }
        if (negative) exponent = -exponent;
    }

    std::string digits(line.substr(int_begin, int_end - int_begin));
    digits += line.substr(frac_begin, frac_end - frac_begin);
    const auto first_significant = digits.find_first_not_of('0');
    if (first_significant == std::string::npos) return 0;
    if (digits.size() - first_significant > kMaxDigits) return 0;
    const long integer_digits = static_cast<long>(int_end - int_begin);
    const long decimal_exponent = integer_digits - 1 - static_cast<long>(first_significant) + exponent;
    if (decimal_exponent > kMaxDecimalExponent || decimal_exponent < -kMaxDecimalExponent) return 0;

    std::string number(line.substr(0, frac_end));
    number += 'e' + std::to_string(exponent);
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace console
