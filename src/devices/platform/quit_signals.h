#pragma once
// The signals whose default is to end the process and that come from
// outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
// SIGVTALRM, SIGPROF, SIGXFSZ, SIGPIPE) end the program cleanly: their
// handlers only record the signal and wake a waiting device, and the device
// that sees it (in its next key pump, pause or clock read) ends the run
// through its ordinary restore path, with status 128 + the signal.
//
// A SIGPIPE the program brings on itself, by writing to a pipe nobody reads
// any more (a transcript piped into `head`, say), is ignored: the write
// fails with EPIPE and its writer reports it. One sent by another process
// ends the run like the others.
//
// Faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS), SIGABRT and SIGXCPU
// (the CPU limit: the program may be in a loop that never reaches a wait)
// are not handled here; the terminal gives itself back on them at once
// (devices/terminal/terminal_restore).

#include <functional>

namespace devices::platform {

void watch_quit_signals();
// Ends the run (throws ProgramEnd with status 128 + signal) when a quit
// signal has arrived; devices call it wherever they may wait.
void end_on_quit_signal();

// Whether a quit signal has arrived (for a device's own thread, which does
// not end the run itself).
bool quit_signal_arrived();

// Wakes the waits of wait_for_input_or_quit(), as a quit signal does;
// async-signal-safe, for a device's own handlers (a resize).
void wake_signal_waits();

// Sleeps until `fd` has input (or is hung up), a quit signal arrives (also
// one that arrived just before the call, on any of the program's threads),
// wake_signal_waits() is called or `timeout_ms` pass (-1: no limit).
// Returns what poll() saw on `fd` (its revents; 0 for any other wake-up),
// or -1 when poll() failed, errno saying why. The caller then looks at the
// signal with end_on_quit_signal(). Where the wake-up pipe could not be
// made (said on standard error), no wait lasts longer than a moment.
int wait_for_input_or_quit(int fd, int timeout_ms);

// An end that leaves no way back to the run (Xlib ends the process when
// its server goes away): `last_words` writes what must still be written (the
// recording's last line) with the status of that end. The run sets it for
// its length; give_last_words() calls it once, just before such an end.
void set_last_words(std::function<void(int status)> last_words);
void give_last_words(int status);

}  // namespace devices::platform
