#include "devices/platform/quit_signals.h"

#include <csignal>

#include "console/end.h"

namespace console {

namespace {
volatile std::sig_atomic_t received = 0;
extern "C" void record_signal(int signal) { received = signal; }
}  // namespace

void watch_quit_signals() {
    struct sigaction action {};
    action.sa_handler = record_signal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void end_on_quit_signal() {
    if (received != 0) throw ProgramEnd{128 + received, {}};
}

}  // namespace console
