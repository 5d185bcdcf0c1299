#pragma once
// How the screens write their lines and wait for a key.

#include <string_view>

#include "console/console.h"

namespace screens {

// A wait for any key; the key is discarded.
void wait_for_key(console::Console& con);
// set_cursor, print_text, end_line: how every text line of a screen is written.
void print_line_at(console::Console& con, int row, int col, std::string_view text);

}  // namespace screens
