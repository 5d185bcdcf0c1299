#pragma once
// SIGINT, SIGTERM and SIGHUP end the program cleanly: their handlers only
// record the signal, and the device that sees it (in its next key pump,
// pause or clock read) ends the run through its ordinary restore path.

namespace console {

void watch_quit_signals();
// Ends the run (throws ProgramEnd with status 128 + signal) when a quit
// signal has arrived; devices call it wherever they may wait.
void end_on_quit_signal();

// Sleeps until `fd` has input, a quit signal arrives (also one that arrived
// just before the call) or `timeout_ms` pass (-1: no limit); whether `fd`
// has input. The caller then looks at the signal with end_on_quit_signal().
bool wait_for_input_or_quit(int fd, int timeout_ms);

}  // namespace console
