#pragma once
// Reading a number written in a text file (key scripts, recordings): the
// whole text must be the number.

#include <charconv>
#include <optional>
#include <string_view>

namespace console {

template <typename T>
std::optional<T> number_of(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace console
