#pragma once
// How a run ends, thrown from wherever it ends and caught by its runner.

#include <stdexcept>
#include <string>

namespace console {

// Thrown by the console's end_program and by a device that ends the run (a
// quit signal, a closed window): unwinds the game to its runner, which
// restores the devices and leaves with `status`. `report` is the error
// report's line (code page 866) when the program ends through it, empty
// otherwise.
struct ProgramEnd {
    int status = 0;
    std::string report;
};

// Thrown when a key script has run out and the game has waited long enough
// for a key: the run is over, the screen stays as it is.
struct ScriptEnded {};

// Thrown from inside a call of the console to its device (the key pump, a
// pause, a present) when the run cannot go on: a dump that cannot be
// written. The run stops there with status 1 and the message, one line.
// The faults below are kinds of it.
struct RunFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown when a file the run reads as it goes (a key script, a recording)
// holds a line it cannot take: the run stops there with kInputFaultStatus,
// and the message names the file and the line.
struct InputFault : RunFault {
    using RunFault::RunFault;
};

// The exit status of a run refused for what it was given to read, as for
// an option that cannot be used.
inline constexpr int kInputFaultStatus = 2;

}  // namespace console
