#include "devices/terminal/terminal_restore.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "devices/terminal/curses_wide.h"
#include <term.h>

namespace devices::terminal {

namespace {

// The faults, SIGABRT, and SIGXCPU: the CPU limit may stop a program in a
// loop that never reaches a wait, where a quit signal would be seen.
constexpr std::array<int, 7> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGABRT, SIGXCPU};
constexpr std::size_t kAltStackSize = 64 * 1024;

// What a crash handler needs to give the terminal back, prepared while the
// terminal is open: a handler may only write bytes and set the tty's modes.
// A signal handler reaches nothing but static data, hence this one global.
struct CrashRestore {
    volatile sig_atomic_t armed = 0;  // published last, after a signal fence
    std::array<char, 512> text{};     // leaves the alternate screen, resets attributes and cursor
    std::size_t length = 0;
    termios shell{};  // the modes the terminal had before the game
    std::array<struct sigaction, kCrashSignals.size()> previous{};
    int stderr_fd = -1;  // standard error as it was, while it is held
    int held_fd = -1;    // what was written to standard error meanwhile
};
CrashRestore crash_restore;

void write_all(int fd, const char* data, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = write(fd, data + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Puts standard error back and writes out what it held (async-signal-safe:
// the crash handler calls it too).
void give_back_stderr() {
    const int saved = crash_restore.stderr_fd, held = crash_restore.held_fd;
    if (saved < 0) return;
    crash_restore.stderr_fd = crash_restore.held_fd = -1;
    dup2(saved, STDERR_FILENO);
    close(saved);
    if (held < 0) return;
    if (lseek(held, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(held, buffer, sizeof buffer)) > 0)
            write_all(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
    }
    close(held);
}

bool same_terminal(int a, int b) {
    struct stat sa {
    }, sb{};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) &&
           sa.st_rdev == sb.st_rdev;
}

void hold_stderr() {
    if (!same_terminal(STDOUT_FILENO, STDERR_FILENO)) return;
    const int held = memfd_create("bulls-cows-stderr", MFD_CLOEXEC);
    if (held < 0) return;
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved < 0 || dup2(held, STDERR_FILENO) < 0) {
        if (saved >= 0) close(saved);
        close(held);
        return;
    }
    crash_restore.held_fd = held;
    crash_restore.stderr_fd = saved;
}

// A fault of the program's own comes back when its instruction runs again.
bool repeats_on_return(int signal, const siginfo_t* info) {
    const bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
    return fault && info != nullptr && info->si_code > 0;
}

extern "C" void restore_on_crash(int signal, siginfo_t* info, void*) {
    if (crash_restore.armed) {
        crash_restore.armed = 0;
        write_all(STDOUT_FILENO, crash_restore.text.data(), crash_restore.length);
        tcsetattr(STDIN_FILENO, TCSANOW, &crash_restore.shell);
        give_back_stderr();
    }
    // Hand over to whatever handled the signal before (the default: end the
    // process). A fault repeats when this handler returns; any other signal
    // (sent by kill or abort, a refused system call, the CPU limit) is
    // raised again.
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
        if (kCrashSignals[i] == signal) sigaction(signal, &crash_restore.previous[i], nullptr);
    }
    if (!repeats_on_return(signal, info)) raise(signal);
}

// A terminfo string without its padding marks ("$<5>"), which only a real
// output routine would turn into delays.
std::string without_padding(const char* cap) {
    std::string out;
    if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return out;
    for (const char* p = cap; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// The crash signals blocked for as long as it lives: the normal way of
// giving the terminal back is then never cut into by the crash handler's.
class CrashSignalsBlocked {
public:
    CrashSignalsBlocked() {
        sigset_t crash;
        sigemptyset(&crash);
        for (const int signal : kCrashSignals) sigaddset(&crash, signal);
        pthread_sigmask(SIG_BLOCK, &crash, &previous_);
    }
    ~CrashSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    CrashSignalsBlocked(const CrashSignalsBlocked&) = delete;
    CrashSignalsBlocked& operator=(const CrashSignalsBlocked&) = delete;

private:
    sigset_t previous_{};
};

}  // namespace

CrashGuard::CrashGuard(const termios& shell) : stack_(kAltStackSize) {
    std::string text;
    for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) text += without_padding(tigetstr(cap));
    crash_restore.length = std::min(text.size(), crash_restore.text.size());
    std::memcpy(crash_restore.text.data(), text.data(), crash_restore.length);
    crash_restore.shell = shell;
    use_alternate_stack();
    struct sigaction action {};
    action.sa_sigaction = restore_on_crash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], &action, &crash_restore.previous[i]);
    // Everything above is in place before a handler can see it armed.
    std::atomic_signal_fence(std::memory_order_release);
    crash_restore.armed = 1;
}

CrashGuard::~CrashGuard() {
    const CrashSignalsBlocked blocked;
    crash_restore.armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
        sigaction(kCrashSignals[i], &crash_restore.previous[i], nullptr);
    if (own_stack_) sigaltstack(&old_stack_, nullptr);
}

// A stack overflow leaves no stack for the handler: give it its own,
// unless one is set up already (the sanitizers do).
void CrashGuard::use_alternate_stack() {
    if (sigaltstack(nullptr, &old_stack_) != 0 || (old_stack_.ss_flags & SS_DISABLE) == 0) return;
    stack_t stack{};
    stack.ss_sp = stack_.data();
    stack.ss_size = stack_.size();
    own_stack_ = sigaltstack(&stack, nullptr) == 0;
}

StderrHold::StderrHold() {
    const CrashSignalsBlocked blocked;
    hold_stderr();
}

StderrHold::~StderrHold() {
    const CrashSignalsBlocked blocked;
    give_back_stderr();
}

}  // namespace devices::terminal
