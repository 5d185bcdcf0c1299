#pragma once
// The game's keys from what ncursesw reads.

#include <cwchar>
#include <optional>

#include "console/key_queue.h"

namespace devices::terminal {

// The game's key for what ncursesw's wget_wch() gave: `status` is its result
// (OK for a character, KEY_CODE_YES for a function key) and `code` the
// character or key code. Nothing for what the game has no key for.
std::optional<console::Key> key_from_terminal(int status, wint_t code);

}  // namespace devices::terminal
