#include "devices/platform/quit_signals.h"

#include <poll.h>

#include <csignal>
#include <ctime>

#include "console/end.h"

namespace console {

namespace {
volatile std::sig_atomic_t received = 0;
extern "C" void record_signal(int signal) { received = signal; }

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t quit_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kQuitSignals) sigaddset(&set, signal);
    return set;
}
}  // namespace

void watch_quit_signals() {
    struct sigaction action {};
    action.sa_handler = record_signal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kQuitSignals) sigaction(signal, &action, nullptr);
}

// The quit signals are held back from the look at `received` until ppoll
// sleeps, which lets them in: one that comes in between still wakes it.
bool wait_for_input_or_quit(int fd, int timeout_ms) {
    const sigset_t quit = quit_signal_set();
    sigset_t open{};
    pthread_sigmask(SIG_BLOCK, &quit, &open);
    int ready = 0;
    pollfd in{fd, POLLIN, 0};
    if (received == 0) {
        const timespec span{timeout_ms / 1000, (timeout_ms % 1000) * 1'000'000L};
        ready = ppoll(&in, 1, timeout_ms < 0 ? nullptr : &span, &open);
    }
    pthread_sigmask(SIG_SETMASK, &open, nullptr);
    return ready > 0;
}

void end_on_quit_signal() {
    if (received != 0) throw ProgramEnd{128 + received, {}};
}

}  // namespace console
