#pragma once
// The terminal: the console in any terminal of at least 80x25 through
// ncursesw, also over SSH; tones through SDL audio when a device exists.

#include <cwchar>
#include <memory>
#include <optional>
#include <string>

#include "device.h"
#include "key_queue.h"

namespace console {

struct TerminalOptions {
    bool mute = false;
};

// Takes over the terminal; nothing, with the reason in `error`, when
// standard input and output are not a usable terminal.
std::unique_ptr<Device> open_terminal(const TerminalOptions& options, std::string& error);

// The game's key for what ncursesw's wget_wch() gave: `status` is its result
// (OK for a character, KEY_CODE_YES for a function key) and `code` the
// character or key code. Nothing for what the game has no key for.
std::optional<Key> key_from_terminal(int status, wint_t code);

}  // namespace console
