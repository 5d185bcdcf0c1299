#pragma once
// Reading the game's line-based text files: key scripts and recordings.

#include <charconv>
#include <optional>
#include <string_view>
#include <type_traits>

// A standard library without floating-point from_chars (emscripten's
// libc++) reads decimals with fast_float, which rounds the same way.
#if !defined(__cpp_lib_to_chars) || __cpp_lib_to_chars < 201611L
#include <fast_float/fast_float.h>
#define BC_FLOAT_FROM_FAST_FLOAT 1
#endif

namespace console {

// Takes the first line off `text` (without its "\n" or "\r\n").
inline std::string_view take_line(std::string_view& text) {
    const auto eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// A number that is the whole text.
template <typename T>
std::optional<T> number_of(std::string_view text) {
    T value{};
#ifdef BC_FLOAT_FROM_FAST_FLOAT
    if constexpr (std::is_floating_point_v<T>) {
        const auto [end, ec] = fast_float::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    } else
#endif
    {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    }
    return value;
}

}  // namespace console
