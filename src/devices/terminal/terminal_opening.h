#pragma once
// What is checked and set before curses takes the terminal: that both
// standard streams are one, UTF-8 characters, and a terminal description
// that can place the cursor.

#include <string>

namespace devices::terminal {

// Which of standard input and output is not a terminal ("" when both are).
std::string streams_not_a_terminal();

// The game's texts are shown in UTF-8: the terminal is taken to use it, as
// every current one does, also when the locale does not say so. Only the
// character type is taken from the locale (the game reads and writes its
// numbers without the C library's locale anyway).
void use_utf8_characters();

// TERM for the messages ("unset" when it is not set or empty).
std::string term_name();

// Whether the terminal curses opened can place the cursor (its "cup").
bool can_place_cursor();

}  // namespace devices::terminal
