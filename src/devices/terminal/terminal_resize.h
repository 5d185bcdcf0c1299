#pragma once
// The terminal's size, followed by the game itself rather than by ncurses:
// a SIGWINCH only notes that the size may have changed and wakes a waiting
// device, however many come; the device then reads the size once and
// redraws only when it differs. A flood of resizes thus costs one look per
// wake-up and never stands between the game and a key.

#include <optional>
#include <utility>

namespace devices::terminal {

// Lines and columns.
using TerminalSize = std::pair<int, int>;

// Replaces ncurses' SIGWINCH handler for as long as it lives.
class ResizeWatch {
public:
    ResizeWatch();
    ~ResizeWatch();
    ResizeWatch(const ResizeWatch&) = delete;
    ResizeWatch& operator=(const ResizeWatch&) = delete;

    // True once for any number of SIGWINCH since the last call.
    bool take_signal();
};

// The size of the terminal on standard output; nothing when it cannot be read.
std::optional<TerminalSize> terminal_size();

// Whether the terminal answers a request for a size (xterm's window
// operations): an xterm-like one reached directly, not a multiplexer
// (tmux, screen), which keeps its own size, nor a console or serial line,
// which has none to change.
bool terminal_takes_size_requests();

// Asks the terminal for `size`; whether the request was written. The
// answer, if any, comes as a SIGWINCH.
bool request_terminal_size(TerminalSize size);

}  // namespace devices::terminal
