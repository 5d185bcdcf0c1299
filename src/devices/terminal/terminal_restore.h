#pragma once
// Giving the terminal back however the run ends: crash handlers that restore
// it, and standard error held while the game's screen is shown.

#include <signal.h>
#include <termios.h>

#include <vector>

namespace devices::terminal {

// Arms the crash handlers for as long as it lives (best effort: a crash may
// leave nothing working, but usually a write and a tcsetattr still do). They
// leave the alternate screen, reset attributes and cursor, put the tty's
// `shell` modes back and give standard error back, then let the signal end
// the process as it would have.
class CrashGuard {
public:
    explicit CrashGuard(const termios& shell);
    ~CrashGuard();
    CrashGuard(const CrashGuard&) = delete;
    CrashGuard& operator=(const CrashGuard&) = delete;

private:
    void use_alternate_stack();

    std::vector<char> stack_;
    stack_t old_stack_{};
    bool own_stack_ = false;
};

// While the game's screen is shown, what is written to standard error (a
// library's complaint, a transcript sent there) would land in the middle of
// it when standard error is the same terminal. It is held in memory then,
// and written out once the terminal is given back. Standard error sent
// anywhere else is left alone.
class StderrHold {
public:
    StderrHold();
    ~StderrHold();
    StderrHold(const StderrHold&) = delete;
    StderrHold& operator=(const StderrHold&) = delete;
};

}  // namespace devices::terminal
