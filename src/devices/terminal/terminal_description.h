#pragma once
// Which terminal description (terminfo entry) the terminal is run with.

#include <string>

namespace devices::terminal {

// $TERM (returned as ""), or its direct-colour variant (tmux-256color ->
// tmux-direct, xterm-256color -> xterm-direct) when the terminal says it
// takes 24-bit colour (COLORTERM=truecolor or 24bit) but $TERM describes
// fewer colours: ncurses sends 24-bit colours only for a description that
// has them. `theme_colours`: the theme's colours are wanted, $TERM suffices.
std::string terminal_description(bool theme_colours);

}  // namespace devices::terminal
