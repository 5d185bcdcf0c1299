#pragma once
// What the terminal leaves behind when the run ends: the last text screen
// (the farewell) on the shell's own screen, or nothing at all to a terminal
// that hung up.

#include "console/screen.h"

namespace devices::terminal {

// When the run ends on the text screen, what it shows stays on the
// terminal's own screen, as on the PC: its lines down to the last that holds
// anything, as UTF-8, so that the shell's prompt comes under them. Written
// after curses has ended.
void leave_text_screen(const console::Screen& last);

// Sends standard output nowhere: nothing goes to a terminal that has hung up.
void discard_output();

}  // namespace devices::terminal
