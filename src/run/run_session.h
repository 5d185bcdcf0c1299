#pragma once
// Runs a prepared session (prepare.h) on its device: headless, with the last
// screen and the tones dumped at the end; or in the window, or the terminal
// when the window cannot be had.

#include "run/options.h"
#include "run/prepare.h"

namespace run {

// Plays the game on the device the options choose and gives the exit status;
// the run's faults and its error report go to standard error once the
// device is closed.
int run_session(const Options& options, Session& session);

}  // namespace run
