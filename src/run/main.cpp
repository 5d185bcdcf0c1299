// bulls-cows: starts the console on the chosen device and runs the game.

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "text/cp866.h"
#include "devices/audio/sdl_audio.h"
#include "devices/headless/dumps.h"
#include "devices/headless/headless_device.h"
#include "devices/platform/file_identity.h"
#include "devices/platform/line_reader.h"
#include "devices/platform/output_file.h"
#include "devices/platform/quit_signals.h"
#include "devices/platform/say.h"
#include "devices/platform/system.h"
#include "run/options.h"
#include "run/play.h"
#include "run/replay_file.h"
#include "run/terminal_choice.h"
#include "run/window_loader.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr std::string_view kStandardStream = "-";

using devices::platform::say;
using run::Options;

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

// Writes `text` (the help, the version) on standard output, to the end;
// false, said in one line, when it cannot.
bool write_standard_output(std::string_view text, std::string_view what, bool closed) {
    errno = closed ? EBADF : 0;
    if (!closed && std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
        return true;
    }
    say("cannot write the " + std::string(what) + " to standard output: " + std::strerror(errno != 0 ? errno : EIO));
    return false;
}

// ---- the files of a run, checked before anything is opened for writing -------

using devices::platform::NamedFile;
using devices::headless::kDumpSuffixes;
using devices::headless::kLastScreenName;
using devices::headless::kTextSuffix;
using devices::headless::kToneLogName;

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
        for (const std::string_view suffix : kDumpSuffixes) add_dump(std::string(kLastScreenName) + std::string(suffix));
        add_dump(std::string(kToneLogName));
    }
    return files;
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
    return "cannot write " + dir + "/" + std::string(kLastScreenName) + std::string(kTextSuffix) + ": " +
           std::strerror(reason);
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

// What a run reads and writes beside the screen: the replay it follows, the
// recording and the transcript it writes.
struct Session {
    run::RunSetup setup;
    std::unique_ptr<devices::platform::OutputFile> record_file;
    std::optional<run::Recorder> recorder;
    std::unique_ptr<devices::platform::OutputFile> transcript_file;
    std::unique_ptr<run::Transcript> transcript;
};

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

// Closes a file the run wrote; says in `faults` when any of it did not
// reach the file, and removes a recording cut short that the run made.
void close_output(std::unique_ptr<devices::platform::OutputFile>& file, std::vector<std::string>& faults, bool keep_cut) {
    if (!file || file->close()) return;
    faults.push_back(file->error());
    if (!keep_cut) file->discard();
}

// Plays the game on `device`, recorded or replayed as the session asks; the
// files it wrote are closed before `at_end` sees the console with the last
// screen and returns a fault (a file not written) or nothing.
template <typename AtEnd>
run::Outcome play(console::Device& device, Session& session, AtEnd&& at_end) {
    return run::play(device, session.setup, [&](console::Console& con, std::vector<std::string>& faults) {
        close_output(session.record_file, faults, false);
        close_output(session.transcript_file, faults, true);  // what reached it was read out already
        if (auto fault = at_end(con)) faults.push_back(std::move(*fault));
    });
}

// The faults and the error report go to standard error once the device is closed.
int report(const run::Outcome& outcome) {
    for (const auto& fault : outcome.faults) say(fault);
    if (!outcome.end.report.empty()) std::fprintf(stderr, "%s\n", text::utf8_from_cp866(outcome.end.report).c_str());
    return outcome.end.status;
}

bool write_tone_log(const std::string& path, const devices::headless::HeadlessDevice& device, std::string& error) {
    std::ostringstream log;
    log << "# start_seconds frequency_hz length_seconds\n";
    for (const auto& t : device.tones()) log << t.start << ' ' << t.frequency << ' ' << t.seconds << '\n';
    return devices::platform::write_whole_file(path, log.str(), error);
}

// A run on the headless device: the script's keys (or the replay's) in
// virtual time; at the end the last screen and the tones go to the dump folder.
int run_headless(const Options& options, Session& session, std::unique_ptr<devices::headless::ScriptSource> script) {
    devices::headless::HeadlessOptions headless;
    headless.dump_dir = options.dump_dir;
    headless.run_files = files_of(options);
    headless.english = options.english;
    if (options.clock) headless.start_clock = *options.clock;
    // A replay says itself where the run ends; waiting never ends it.
    if (session.setup.replay) headless.idle_limit = std::numeric_limits<double>::infinity();
    devices::headless::HeadlessDevice device(std::move(script), headless);
    const auto outcome = play(device, session, [&](console::Console& con) -> std::optional<std::string> {
        if (options.dump_dir.empty()) return std::nullopt;
        device.present(con.screen());  // straight to the device: the run is over
        std::string fault;
        if (!device.dump(options.dump_dir, std::string(kLastScreenName), fault) ||
            !write_tone_log(options.dump_dir + "/" + std::string(kToneLogName), device, fault)) {
            return fault;
        }
        return std::nullopt;
    });
    return report(outcome);
}

// The device of an interactive run; `window` is set when it is the window.
struct Opened {
    std::unique_ptr<console::Device> device;
    devices::window::Window* window = nullptr;
};

// The window; when it was to be chosen by itself and cannot open, the
// terminal (saying so first only when the window's module is missing or
// broken: no display is no fault).
Opened open_device(const Options& options, std::string& error) {
    const devices::window::WindowOptions window{options.scale, options.fullscreen, options.mute, options.english};
    const bool automatic = options.display == Options::Display::automatic;
    if (options.display == Options::Display::window || (automatic && devices::platform::display_available())) {
        auto load = run::load_window(window);
        if (load.window) {
            devices::window::Window* shown = load.window.get();
            return {std::move(load.window), shown};
        }
        error = load.error;
        if (!automatic) return {};
        if (!load.loaded) say(error);
    }
    return {run::open_terminal(options, error)};
}

// A run in the window or the terminal. The device is closed (the terminal
// given back) before anything goes to standard error; the window keeps the
// error report on show until a key first.
int run_interactive(const Options& options, Session& session) {
    std::string error;
    auto opened = open_device(options, error);
    if (!opened.device) {
        say(error);
        return run::kFailureStatus;
    }
    // An end with no way back to the run (the window's X server gone) still
    // gives its recording the last line: told to the window module's own
    // copy of the platform code, or the program's.
    const auto set_last_words = [&opened](std::function<void(int)> last_words) {
        if (opened.window) {
            opened.window->set_last_words(std::move(last_words));
        } else {
            devices::platform::set_last_words(std::move(last_words));
        }
    };
    set_last_words([&session](int status) {
        if (session.recorder) session.recorder->abandon(status);
    });
    const run::Outcome outcome =
        play(*opened.device, session, [](console::Console&) { return std::optional<std::string>{}; });
    set_last_words({});
    if (opened.window && !outcome.end.report.empty()) opened.window->hold_until_key();
    // The sound code that knows of threads a stalled device holds: the
    // window module's own copy, or the program's.
    const auto end_if_sound_holds =
        opened.window ? opened.window->sound_end() : &devices::audio::end_if_sound_holds;
    opened.device.reset();
    const int status = report(outcome);
    end_if_sound_holds(status);
    return status;
}

// What the options ask, refused before anything is opened: a run that
// would be pointless, a file named twice where the run writes it. False,
// said in `error`, for such a run.
bool asks_a_sound_run(const Options& options, std::string& error) {
    if (auto pointless = run::pointless_run(options)) {
        error = std::move(*pointless);
    } else if (auto missing = run::terminal_missing(); missing && options.display == Options::Display::terminal) {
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
            error = "cannot write " + file.path + ": " + *unfit;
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

int run_program(int argc, char** argv) {
    const devices::platform::ClosedStreams closed = devices::platform::prepare_standard_streams();
    const bool output_closed = closed[STDOUT_FILENO];
    // From here a quit signal ends the run through its devices, and a write
    // into a pipe nobody reads fails (said by its writer) rather than killing the program.
    devices::platform::watch_quit_signals();
    std::string error;
    const auto options = run::parse_options(argc, argv, error);
    if (!options) {
        say(error);
        std::fputs(run::synopsis().c_str(), stderr);
        std::fputs("Try 'bulls-cows --help' for more.\n", stderr);
        return kUsageStatus;
    }
    if (options->help) return write_standard_output(run::help_text(), "help", output_closed) ? 0 : run::kFailureStatus;
    if (options->version) {
        return write_standard_output("bulls-cows " BC_VERSION "\n", "version", output_closed) ? 0
                                                                                            : run::kFailureStatus;
    }
    // What the options name is checked before anything is opened for
    // writing: what they ask, the dump folder, the key script's first line.
    if (!asks_a_sound_run(*options, error)) return end_before_run(kUsageStatus, error);
    if (!named_streams_open(*options, closed, error) || !outputs_ready(*options, error)) {
        return end_before_run(run::kFailureStatus, error);
    }
    const bool headless = options->display == Options::Display::headless;
    std::unique_ptr<devices::headless::ScriptSource> script;
    if (headless && !(script = open_script(options->keys_file, error))) return end_before_run(kUsageStatus, error);
    Session session;
    if (!read_replay(*options, session, error)) return end_before_run(kUsageStatus, error);
    if (!open_outputs(*options, session, error)) return end_before_run(run::kFailureStatus, error);
    if (headless) return run_headless(*options, session, std::move(script));
    return run_interactive(*options, session);
}

int main(int argc, char** argv) {
    try {
        return run_program(argc, argv);
    } catch (const console::ProgramEnd& end) {
        return end.status;  // a quit signal while the first line of an input was awaited
    }
}
