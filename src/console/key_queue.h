#pragma once
// The keyboard's own queue of keys pressed while the program was busy.

#include <cstdint>
#include <string>

#include "console/fixed_ring.h"

namespace console {

// A key as the program sees it: a character byte in code page 866, or, for a
// key without a character, the byte 0 and the key's scan code.
struct Key {
    std::uint8_t ch = 0;
    std::uint8_t scan = 0;

    static constexpr Key character(std::uint8_t c) { return Key{c, 0}; }
    static constexpr Key extended(std::uint8_t scan_code) { return Key{0, scan_code}; }
    constexpr bool is_extended() const { return ch == 0; }
    // The string poll_key returns: one byte, or the byte 0 and the scan code.
    std::string as_string() const {
        return is_extended() ? std::string{'\0', static_cast<char>(scan)} : std::string(1, static_cast<char>(ch));
    }
    bool operator==(const Key&) const = default;
};

// Scan codes of the keys without a character: every device and the key
// script take them from here.
namespace scan {
inline constexpr std::uint8_t f1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t home = 71, up = 72, page_up = 73, left = 75, right = 77;
inline constexpr std::uint8_t end = 79, down = 80, page_down = 81, insert = 82, del = 83;
inline constexpr std::uint8_t f11 = 133, f12 = 134;

// F1..F12, numbered from 1 as every keyboard layer numbers them.
inline constexpr int kFunctionKeys = 12;

// The scan code of function key `n` (1..kFunctionKeys): F1..F10 follow one
// another, F11 and F12 came later and stand apart.
constexpr std::uint8_t function_key(int n) {
    return static_cast<std::uint8_t>(n <= 10 ? f1 + (n - 1) : f11 + (n - 11));
}
}  // namespace scan

namespace keys {
inline constexpr std::uint8_t backspace = 8, tab = 9, enter = 13, escape = 27;
// Line input takes the printable ASCII characters alone, these and those between.
inline constexpr std::uint8_t first_typed = ' ', last_typed = '~';

constexpr bool is_typed(std::uint8_t ch) { return ch >= first_typed && ch <= last_typed; }
}  // namespace keys

// The keys waiting, in a fixed ring like the PC keyboard buffer: a key that
// arrives while it is full is dropped.
class KeyQueue : public FixedRing<Key, 64> {};

}  // namespace console
