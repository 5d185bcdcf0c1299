// Prepares a run: what the options ask and name checked before anything is
// opened for writing, then the run's inputs read and its outputs opened.

#include "run/prepare.h"

#include <unistd.h>

#include <cstring>
#include <string_view>

#include "devices/headless/dumps.h"
#include "devices/platform/line_reader.h"
#include "devices/platform/say.h"
#include "run/replay_file.h"
#include "run/terminal_choice.h"

namespace run {

namespace {

constexpr std::string_view kStandardStream = "-";

using devices::platform::NamedFile;
using devices::platform::say;
using devices::headless::kDumpSuffixes;
using devices::headless::kLastScreenName;
using devices::headless::kTextSuffix;
using devices::headless::kToneLogName;

// A standard stream the options name ("-") that was closed at start: the
// run would read nothing from it or write into nothing. Said in `error`.
bool named_streams_open(const Options& options, const devices::platform::ClosedStreams& closed, std::string& error) {
    if (options.keys_file == kStandardStream && closed[STDIN_FILENO]) {
        error = "standard input is closed: --keys - has no script to read";
    } else if (options.transcript_file == kStandardStream && closed[STDERR_FILENO]) {
        error = "standard error is closed: --transcript - has nowhere to go";
    } else {
        return true;
    }
    return false;
}

// A file named twice where the run writes it: the run would write over its
// own input, or two outputs into one file.
std::optional<std::string> named_twice(const std::vector<NamedFile>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            const NamedFile& a = files[i];
            const NamedFile& b = files[j];
            if (!(a.written || b.written) || !devices::platform::same_file(a, b)) continue;
            if (a.written && b.written) {
                return a.named_as + " and " + b.named_as + " are one file: each output needs a file of its own";
            }
            return a.named_as + " and " + b.named_as + " are one file: the run would write over what it reads";
        }
    }
    return std::nullopt;
}

// The dump folder, looked at before the run rather than after it: one that
// is missing, not a folder or not writable is said as the first dump would
// say it.
std::optional<std::string> dump_folder_fault(const std::string& dir) {
    const int reason = devices::platform::folder_fault(dir);
    if (reason == 0) return std::nullopt;
    return devices::platform::cannot_write(dir + "/" + std::string(kLastScreenName) + std::string(kTextSuffix),
                                           std::strerror(reason));
}

// The key script, read as the run goes; its first line is read here, so
// that a file that is no script is refused before the run.
std::unique_ptr<devices::headless::ScriptSource> open_script(const std::string& path, std::string& error) {
    if (path.empty()) return std::make_unique<devices::headless::KeyScript>();
    std::unique_ptr<devices::platform::LineReader> lines;
    if (path == kStandardStream) {
        if (devices::platform::is_folder(STDIN_FILENO)) {
            error = "standard input: is a folder, not a file";
            return nullptr;
        }
        lines = std::make_unique<devices::platform::LineReader>(stdin, "standard input", false);
    } else {
        lines = devices::platform::LineReader::open(path, error);
        if (!lines) return nullptr;
    }
    auto script = std::make_unique<devices::headless::KeyScriptFile>(std::move(lines));
    try {
        script->head();
    } catch (const console::InputFault& fault) {
        error = fault.what();
        return nullptr;
    }
    return script;
}

// Reads the replay the run follows; false, said in `error`, when it cannot.
bool read_replay(const Options& options, Session& session, std::string& error) {
    if (options.replay_file.empty()) return true;
    session.setup.replay_name = options.replay_file;
    session.setup.replay = run::ReplayFile::open(options.replay_file, error);
    return session.setup.replay != nullptr;
}

// Opens the files the run writes; a recording gets its header at once, so
// that an unwritable one stops the run before the game. False, said in
// `error`, when one cannot be written.
bool open_outputs(const Options& options, Session& session, std::string& error) {
    if (!options.record_file.empty()) {
        session.record_file = std::make_unique<devices::platform::OutputFile>(options.record_file);
        run::write_recording_header(*session.record_file);
        if (!session.record_file->ok()) {
            error = session.record_file->error();
            return false;
        }
        session.setup.record = &session.recorder.emplace(*session.record_file);
    }
    if (!options.transcript_file.empty()) {
        session.transcript_file = options.transcript_file == kStandardStream
                                      ? std::make_unique<devices::platform::OutputFile>(stderr, "standard error")
                                      : std::make_unique<devices::platform::OutputFile>(options.transcript_file);
        if (!session.transcript_file->ok()) {
            error = session.transcript_file->error();
            return false;
        }
        session.transcript = std::make_unique<run::Transcript>(*session.transcript_file);
        session.setup.transcript = session.transcript.get();
    }
    return true;
}

// What the options ask, refused before anything is opened: a run that
// would be pointless, a file named twice where the run writes it. False,
// said in `error`, for such a run.
bool asks_a_sound_run(const Options& options, std::string& error) {
    if (auto pointless = pointless_run(options)) {
        error = std::move(*pointless);
    } else if (auto missing = terminal_missing(); missing && options.display == Options::Display::terminal) {
        error = std::move(*missing);
    } else if (auto clash = named_twice(files_of(options))) {
        error = std::move(*clash);
    } else {
        return true;
    }
    return false;
}

// Whether the run's outputs can take what it writes: the dump folder, if
// the run has one, and no output a named pipe or a socket, which would hold
// the run. Said in `error` when one cannot.
bool outputs_ready(const Options& options, std::string& error) {
    if (!options.dump_dir.empty()) {
        if (const auto fault = dump_folder_fault(options.dump_dir)) {
            error = *fault;
            return false;
        }
    }
    for (const NamedFile& file : files_of(options)) {
        if (!file.written || file.path.empty()) continue;
        if (const auto unfit = devices::platform::unfit_output(file.path)) {
            error = devices::platform::cannot_write(file.path, *unfit);
            return false;
        }
    }
    return true;
}

// Says why the program ends before the run, and gives the exit status.
int end_before_run(int status, const std::string& error) {
    say(error);
    return status;
}

}  // namespace

std::vector<NamedFile> files_of(const Options& options) {
    std::vector<NamedFile> files;
    const auto add = [&](const std::string& option, const std::string& path, int stream, bool written) {
        if (path.empty()) return;
        if (path == kStandardStream) {
            const std::string stream_name = stream == STDIN_FILENO ? "standard input" : "standard error";
            files.push_back({stream_name + " (" + option + " -)", {}, stream, written});
        } else {
            files.push_back({option + " " + path, path, -1, written});
        }
    };
    add("--keys", options.keys_file, STDIN_FILENO, false);
    add("--replay", options.replay_file, -1, false);
    add("--record", options.record_file, -1, true);
    add("--transcript", options.transcript_file, STDERR_FILENO, true);
    if (!options.dump_dir.empty()) {
        const auto add_dump = [&](const std::string& name) {
            const std::string path = options.dump_dir + "/" + name;
            files.push_back({"the dump " + path, path, -1, true});
        };
        for (const std::string_view suffix : kDumpSuffixes)
            add_dump(std::string(kLastScreenName) + std::string(suffix));
        add_dump(std::string(kToneLogName));
    }
    return files;
}

std::optional<int> prepare_run(const Options& options, const devices::platform::ClosedStreams& closed,
                               Session& session) {
    std::string error;
    // What the options name is checked before anything is opened for
    // writing: what they ask, the dump folder, the key script's first line.
    if (!asks_a_sound_run(options, error)) return end_before_run(kUsageStatus, error);
    if (!named_streams_open(options, closed, error) || !outputs_ready(options, error)) {
        return end_before_run(kFailureStatus, error);
    }
    if (options.display == Options::Display::headless && !(session.script = open_script(options.keys_file, error))) {
        return end_before_run(kUsageStatus, error);
    }
    if (!read_replay(options, session, error)) return end_before_run(kUsageStatus, error);
    if (!open_outputs(options, session, error)) return end_before_run(kFailureStatus, error);
    return std::nullopt;
}

}  // namespace run
