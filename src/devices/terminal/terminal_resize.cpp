/*
 * One flag links handler and device: note_resize() raises it, then wakes the waits, and
 * take_signal() lowers it; terminal_size() asks the tty itself.
 */
#include "devices/terminal/terminal_resize.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "devices/platform/quit_signals.h"

namespace devices::terminal {

using namespace devices::platform;

namespace {

// What the handler leaves for the device, and the handler it replaced.
volatile sig_atomic_t resize_signalled = 0;
// A single slot: a second ResizeWatch alive at once would save note_resize here, losing the
// earlier handler.
struct sigaction replaced{};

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
    // Lowered before the caller reads the size, so a later SIGWINCH raises it again.
    resize_signalled = 0;
    return true;
}

std::optional<TerminalSize> terminal_size() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
    return TerminalSize{size.ws_row, size.ws_col};
}

}  // namespace devices::terminal
