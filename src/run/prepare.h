#pragma once
// What prepares a run before anything of it is shown: the options checked
// against each other and against the files they name, the key script's
// first line read, the replay read and the outputs opened (prepare.cpp).
// run_session.h runs what this prepared.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/headless/key_script.h"
#include "devices/platform/file_identity.h"
#include "devices/platform/output_file.h"
#include "devices/platform/system.h"
#include "run/options.h"
#include "run/play.h"
#include "run/recorder.h"
#include "run/transcript.h"

namespace run {

// The exit status of a run refused for what its options ask or name.
inline constexpr int kUsageStatus = 2;

// The run's setup and the files behind it, owned here: the keys a headless
// run types, the recording's and the transcript's files and their writers.
struct Session {
    std::unique_ptr<devices::headless::ScriptSource> script;
    RunSetup setup;
    std::unique_ptr<devices::platform::OutputFile> record_file;
    std::optional<Recorder> recorder;
    std::unique_ptr<devices::platform::OutputFile> transcript_file;
    std::unique_ptr<Transcript> transcript;
};

// Checks what the options ask and name before anything is opened for
// writing, then opens what the run reads and writes into `session`. Nothing
// when the run can go ahead; else the exit status, the reason said in one
// line already. `closed` are the standard streams closed at start.
std::optional<int> prepare_run(const Options& options, const devices::platform::ClosedStreams& closed,
                               Session& session);

// Every file the options name, with what the run does with it: the key
// script, the replay, the recording, the transcript and the dumps.
std::vector<devices::platform::NamedFile> files_of(const Options& options);

}  // namespace run
