#pragma once
// Reading the game's line-based text files: key scripts and recordings.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "text/decimal.h"

namespace text {

// Takes the first line off `text` (without its "\n" or "\r\n").
inline std::string_view take_line(std::string_view& text) {
    const auto eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// How a fault in a line of such a file is said: "line N: why".
inline std::string line_fault(std::int64_t line_number, std::string_view why) {
    return "line " + std::to_string(line_number) + ": " + std::string(why);
}

// The number that is the whole text: a whole number, or for double a decimal
// one read without the C library's locale.
template <typename T>
std::optional<T> parse_number(std::string_view text) {
    if constexpr (std::is_same_v<T, double>) {
        return double_of(text);
    } else {
        static_assert(std::is_integral_v<T>, "parse_number reads whole numbers and doubles");
        T value{};
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
}

}  // namespace text
