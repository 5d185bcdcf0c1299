#pragma once
// A fixed table of values and their names, looked up both ways: the calls
// of a recording, the named keys of a key script.

#include <array>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace text {

template <typename Value>
struct Named {
    Value value;
    std::string_view name;
};

template <typename Value, std::size_t N>
using NameTable = std::array<Named<Value>, N>;

// The value named `name`, or nothing when the table has no such name.
template <typename Value, std::size_t N>
constexpr std::optional<Value> value_named(const NameTable<Value, N>& table, std::string_view name) {
    for (const auto& entry : table) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

// The name of `value`, which the table must hold (ends the program otherwise).
template <typename Value, std::size_t N>
constexpr std::string_view name_of(const NameTable<Value, N>& table, Value value) {
    for (const auto& entry : table) {
        if (entry.value == value) return entry.name;
    }
    std::abort();  // a value without a name
}

}  // namespace text
