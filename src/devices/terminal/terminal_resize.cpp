/*
 * Turns SIGWINCH into a flag that ordinary code can poll, and reads or requests the terminal's
 * size through standard output. The handler sets the flag and wakes waits; take_signal() consumes
 * it, and terminal_size() then gives the actual size. The handler replaced is kept in a file-wide
 * variable, so two watches must not overlap.
 */
#include "devices/terminal/terminal_resize.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "devices/platform/environment.h"
#include "devices/platform/quit_signals.h"

namespace devices::terminal {

using namespace devices::platform;

namespace {

// What the handler leaves for the device, and the handler it replaced.
volatile sig_atomic_t resize_signalled = 0;
struct sigaction replaced {};

extern "C" void note_resize(int) {
    resize_signalled = 1;
    wake_signal_waits();
}

}  // namespace

ResizeWatch::ResizeWatch() {
    struct sigaction action {};
    action.sa_handler = note_resize;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, &replaced);
}

ResizeWatch::~ResizeWatch() { sigaction(SIGWINCH, &replaced, nullptr); }

bool ResizeWatch::take_signal() {
    if (resize_signalled == 0) return false;
    // Cleared before the caller reads the size, so a resize arriving during that read sets it
    // again.
    resize_signalled = 0;
    return true;
}

std::optional<TerminalSize> terminal_size() {
    winsize size{};
    // A terminal that does not know its size may report zeros with success.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
    return TerminalSize{size.ws_row, size.ws_col};
}

bool terminal_takes_size_requests() {
    if (environment_has("TMUX") || environment_has("STY")) return false;
    const char* term = std::getenv("TERM");
    const std::string_view name = term ? term : "";
    if (name.starts_with("screen") || name.starts_with("tmux")) return false;
    return name.starts_with("xterm");
}

bool request_terminal_size(TerminalSize size) {
    // Lines go first: {30, 100} becomes ESC [8;30;100t.
    const std::string request = "\033[8;" + std::to_string(size.first) + ";" + std::to_string(size.second) + "t";
    return write(STDOUT_FILENO, request.data(), request.size()) == static_cast<ssize_t>(request.size());
}

}  // namespace devices::terminal
