#pragma once
// One run of the game on a device, followed from a recording or written into
// one as the run asks, with its transcript: what every program that runs the
// game does (the native one and the page).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/end.h"
#include "run/recorder.h"
#include "run/replay_reader.h"
#include "run/transcript.h"

namespace run {

using console::Device;
using console::ProgramEnd;
using console::Console;

// What a run reads and writes beside the screen.
struct RunSetup {
    std::unique_ptr<ReplaySource> replay;  // the recording the run follows, if any
    std::string replay_name;               // where it came from, for the messages
    RunRecorder* record = nullptr;         // what records the run (its header written), if anything
    Transcript* transcript = nullptr;      // the transcript it writes, if any
};

struct Outcome {
    ProgramEnd end;
    std::vector<std::string> faults;  // a replay the run did not follow, a fault of the device, a file not written
};

// Sees the console before it goes, with the last screen, once the
// transcript has its last line; adds to `faults` what it could not write.
using AtEnd = std::function<void(Console& con, std::vector<std::string>& faults)>;

// The exit status of a run with faults (a file not written, a recording not
// followed, a device that could not open).
inline constexpr int kFailureStatus = 1;

// Plays the game on `device` as `setup` asks (its replay is used up). A run
// with faults ends with kFailureStatus; one stopped by a line of its key
// script or recording that it cannot take, with kInputFaultStatus.
Outcome play(Device& device, RunSetup& setup, const AtEnd& at_end = {});

}  // namespace run
