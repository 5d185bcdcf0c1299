#pragma once
// Text from outside (a file name, an option, a line of a key script) made
// safe to print in a message: a terminal shown it as it is would take its
// control characters as commands (an escape sequence may set the window's
// title or clear the screen), and a huge item would bury the message.

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The characters an item keeps in a message; the rest becomes "...".
inline constexpr std::size_t kShownItemLength = 40;

// Whether `text` is well-formed UTF-8 (no stray or overlong bytes, no
// surrogates, nothing beyond U+10FFFF).
bool is_utf8(std::string_view text);

// `text` with every control character written out: ESC as \e, the other
// C0 controls and DEL as \xNN, the C1 controls as \u0080..\u009f, and
// bytes that are not UTF-8 as \xNN.
std::string printable(std::string_view text);

// `item` printable, cut after kShownItemLength characters with "...".
std::string shortened(std::string_view item);

// shortened(item) in single quotes: how messages name what they were given.
std::string quoted_item(std::string_view item);

}  // namespace text
