#pragma once
// The terminal: the console in any terminal of at least 80x25 through
// ncursesw, also over SSH; tones through SDL audio when a device exists,
// the terminal bell in their place over SSH or without one.

#include <memory>
#include <string>

#include "console/device.h"

namespace devices::terminal {

struct TerminalOptions {
    bool mute = false;           // no tones and no bells
    bool theme_colours = false;  // the terminal theme's 16 colours, not the game's own
    bool english = false;        // the reading aid on the lines below the screen
    bool vga_asked = false;      // the game's own colours asked for: a terminal without them is said
};

// Takes over the terminal; nothing, with the reason in `error`, when
// standard input and output are not a usable terminal.
std::unique_ptr<console::Device> open_terminal(const TerminalOptions& options, std::string& error);

}  // namespace devices::terminal
