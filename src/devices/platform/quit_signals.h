#pragma once
// SIGINT, SIGTERM and SIGHUP end the program cleanly: their handlers only
// record the signal, and the device that sees it (in its next key pump,
// pause or clock read) ends the run through its ordinary restore path.

namespace console {

void watch_quit_signals();
// Ends the run (throws ProgramEnd with status 128 + signal) when a quit
// signal has arrived; devices call it wherever they may wait.
void end_on_quit_signal();

}  // namespace console
