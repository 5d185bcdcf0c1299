#include "devices/platform/quit_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "console/end.h"
#include "devices/platform/say.h"

namespace devices::platform {

using namespace console;

namespace {

constexpr std::array<int, 11> kQuitSignals = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
                                              SIGALRM, SIGVTALRM, SIGPROF, SIGXFSZ, SIGPIPE};

// What the handler needs: the signal it saw, and the pipe that wakes a wait.
volatile std::sig_atomic_t received = 0;
int wake_read = -1;
int wake_write = -1;

// Reads away what woke the pipe, before a device waits again.
void clear_signal_wakes() {
    if (wake_read < 0) return;
    char drained[64];
    while (read(wake_read, drained, sizeof drained) > 0) {
    }
}

// A write of our own to a closed pipe raises SIGPIPE with our own process id.
bool broken_pipe_of_ours(int signal, const siginfo_t* info) {
    return signal == SIGPIPE && info != nullptr && info->si_code == SI_USER && info->si_pid == getpid();
}

extern "C" void record_signal(int signal, siginfo_t* info, void*) {
    if (broken_pipe_of_ours(signal, info)) return;
    received = signal;
    wake_signal_waits();
}

void make_wake_pipe() {
    if (wake_read >= 0) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        say(std::string("cannot make the pipe that wakes the game on a signal: ") + std::strerror(errno));
        return;
    }
    wake_read = ends[0];
    wake_write = ends[1];
}

}  // namespace

void watch_quit_signals() {
    make_wake_pipe();
    struct sigaction action {};
    action.sa_sigaction = record_signal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (const int signal : kQuitSignals) sigaction(signal, &action, nullptr);
}

bool quit_signal_arrived() { return received != 0; }

void end_on_quit_signal() {
    if (received != 0) throw ProgramEnd{128 + received, {}};
}

void wake_signal_waits() {
    if (wake_write < 0) return;
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(wake_write, &byte, 1);  // a full pipe wakes already
    errno = saved;
}

int wait_for_input_or_quit(int fd, int timeout_ms) {
    if (received != 0) return 0;
    // Without the pipe a signal may come unseen just before poll(): look again soon.
    constexpr int kUnwokenWaitMs = 50;
    if (wake_read < 0 && (timeout_ms < 0 || timeout_ms > kUnwokenWaitMs)) timeout_ms = kUnwokenWaitMs;
    std::array<pollfd, 2> fds{{{fd, POLLIN, 0}, {wake_read, POLLIN, 0}}};
    const int ready = poll(fds.data(), wake_read < 0 ? 1 : 2, timeout_ms);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) clear_signal_wakes();
    return ready > 0 ? fds[0].revents : 0;
}

}  // namespace devices::platform
