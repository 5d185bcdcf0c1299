// The quit "signals" of a Windows console: Ctrl+C, Ctrl+Break and the
// console's closing, logoff or shutdown. The handler runs on a thread of
// the system's own; it records what came and wakes a waiting device, and
// the device that sees it ends the run through its ordinary restore path,
// with the status a POSIX signal of the same meaning gives.
#include <windows.h>

#include <atomic>
#include <string>

#include "console/end.h"
#include "devices/platform/quit_signals.h"
#include "devices/platform/say.h"

namespace devices::platform {

using namespace console;

namespace {

// 128 + SIGINT, SIGQUIT and SIGHUP: Ctrl+C, Ctrl+Break, the console closed.
constexpr int kInterruptStatus = 130;
constexpr int kBreakStatus = 131;
constexpr int kHangupStatus = 129;
// How long a console that is closing waits for the run to end; Windows
// ends the process itself once the handler returns.
constexpr DWORD kCloseGraceMs = 2000;

std::atomic<int> received{0};
HANDLE wake_event = nullptr;

int status_of(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT: return kInterruptStatus;
        case CTRL_BREAK_EVENT: return kBreakStatus;
        default: return kHangupStatus;
    }
}

BOOL WINAPI record_event(DWORD event) {
    received = status_of(event);
    wake_signal_waits();
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        Sleep(kCloseGraceMs);
    }
    return TRUE;
}

}  // namespace

void watch_quit_signals() {
    if (!wake_event) wake_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!wake_event)
        say("cannot make the event that wakes the game on Ctrl+C: error " + std::to_string(GetLastError()));
    SetConsoleCtrlHandler(record_event, TRUE);
}

bool quit_signal_arrived() { return received != 0; }

void end_on_quit_signal() {
    if (received != 0) throw ProgramEnd{received, {}};
}

void wake_signal_waits() {
    if (wake_event) SetEvent(wake_event);
}

// No descriptor is waited on here (the window waits in SDL): the wait ends
// at a quit event, a wake-up or the timeout.
int wait_for_input_or_quit(int, int timeout_ms) {
    if (received != 0) return 0;
    constexpr DWORD kUnwokenWaitMs = 50;
    const DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms);
    if (!wake_event) {
        Sleep(wait == INFINITE || wait > kUnwokenWaitMs ? kUnwokenWaitMs : wait);
        return 0;
    }
    WaitForSingleObject(wake_event, wait);
    return 0;
}

}  // namespace devices::platform
