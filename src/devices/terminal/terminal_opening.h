#pragma once
// What is checked and set before curses takes the terminal: that both
// standard streams are one, the locale's characters, and a terminal description
// that can place the cursor.

#include <string>

namespace devices::terminal {

// Which of standard input and output is not a terminal ("" when both are).
std::string streams_not_a_terminal();

// The game's texts are shown in the locale's character set, which curses
// converts them to; a locale that names none (C, POSIX) is taken as UTF-8,
// as every current terminal uses. Only the character type is taken from
// the locale (the game reads and writes its numbers without the C
// library's locale anyway). Returns why the game cannot be shown when the
// character set lacks the game's Cyrillic letters ("" when it has them).
std::string use_locale_characters();

// Whether the locale's character set has `c`.
bool locale_has(wchar_t c);

// TERM for the messages ("unset" when it is not set or empty).
std::string term_name();

// Whether the terminal curses opened can place the cursor (its "cup").
bool can_place_cursor();

}  // namespace devices::terminal
