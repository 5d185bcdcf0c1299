// bulls-cows: starts the console on the chosen device and runs the game.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "devices/headless/headless_device.h"
#include "devices/platform/output_file.h"
#include "devices/platform/quit_signals.h"
#include "devices/platform/say.h"
#include "devices/terminal/terminal_device.h"
#include "run/options.h"
#include "run/play.h"
#include "run/stream_out.h"
#include "run/window_loader.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr std::string_view kStandardStream = "-";

using console::say;

// Everything `file` holds, read to its end; `name` is for the messages.
std::optional<std::string> read_all(std::FILE* file, const std::string& name, std::string& error) {
    struct stat status {};
    if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        error = name + ": is a folder, not a file";
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    if (std::ferror(file)) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> read_file(const std::string& path, std::string& error) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return read_all(file.get(), path, error);
}

std::optional<console::KeyScript> load_script(const std::string& path, std::string& error) {
    if (path.empty()) return console::KeyScript{};
    const bool from_stdin = path == kStandardStream;
    const std::string name = from_stdin ? "standard input" : path;
    const auto text = from_stdin ? read_all(stdin, name, error) : read_file(path, error);
    if (!text) return std::nullopt;
    auto script = console::KeyScript::parse(*text, error);
    if (!script) error = name + ": " + error;
    return script;
}

// What a run reads and writes beside the screen: the replay it follows, the
// recording and the transcript it writes.
struct Session {
    console::RunSetup setup;
    std::unique_ptr<console::OutputFile> record_file;
    std::optional<console::StreamOut> record_out;
    std::optional<console::Recorder> recorder;
    std::unique_ptr<console::OutputFile> transcript_file;
    std::unique_ptr<console::Transcript> transcript;
};

// Reads the replay and opens the files the run writes; a recording gets its
// header at once, so that an unwritable one stops the run before the game.
// Returns 0, or the exit status of a fault said in `error`.
int open_session(const Options& options, Session& session, std::string& error) {
    if (!options.replay_file.empty()) {
        session.setup.replay_name = options.replay_file;
        const auto text = read_file(options.replay_file, error);
        if (!text) return kUsageStatus;
        session.setup.replay = console::ReplayScript::parse(*text, error);
        if (!session.setup.replay) {
            error = options.replay_file + ": " + error;
            return kUsageStatus;
        }
    }
    if (!options.record_file.empty()) {
        session.record_file = std::make_unique<console::OutputFile>(options.record_file);
        console::write_recording_header(session.record_file->stream());
        if (!session.record_file->ok()) {
            error = session.record_file->error();
            return console::kFailureStatus;
        }
        session.setup.record = &session.recorder.emplace(session.record_out.emplace(session.record_file->stream()));
    }
    if (!options.transcript_file.empty()) {
        session.transcript_file = options.transcript_file == kStandardStream
                                      ? std::make_unique<console::OutputFile>(stderr, "standard error")
                                      : std::make_unique<console::OutputFile>(options.transcript_file);
        if (!session.transcript_file->ok()) {
            error = session.transcript_file->error();
            return console::kFailureStatus;
        }
        session.transcript = std::make_unique<console::Transcript>(session.transcript_file->stream());
        session.setup.transcript = session.transcript.get();
    }
    return 0;
}

// Closes a file the run wrote; says in `faults` when any of it did not reach the file.
void close_output(std::unique_ptr<console::OutputFile>& file, std::vector<std::string>& faults) {
    if (file && !file->close()) faults.push_back(file->error());
}

// Plays the game on `device`, recorded or replayed as the session asks; the
// files it wrote are closed before `at_end` sees the console with the last
// screen and returns a fault (a file not written) or nothing.
template <typename AtEnd>
console::Outcome play(console::Device& device, Session& session, AtEnd&& at_end) {
    return console::play(device, session.setup, [&](console::Console& con, std::vector<std::string>& faults) {
        close_output(session.record_file, faults);
        close_output(session.transcript_file, faults);
        if (auto fault = at_end(con)) faults.push_back(std::move(*fault));
    });
}

// The faults and the error report go to standard error once the device is closed.
int report(const console::Outcome& outcome) {
    for (const auto& fault : outcome.faults) say(fault);
    if (!outcome.end.report.empty()) std::fprintf(stderr, "%s\n", console::utf8_from_cp866(outcome.end.report).c_str());
    return outcome.end.status;
}

bool write_tone_log(const std::string& path, const console::HeadlessDevice& device, std::string& error) {
    std::ostringstream log;
    log << "# start_seconds frequency_hz length_seconds\n";
    for (const auto& t : device.tones()) log << t.start << ' ' << t.frequency << ' ' << t.seconds << '\n';
    return console::write_whole_file(path, log.str(), error);
}

// A run on the headless device: the script's keys (or the replay's) in
// virtual time; at the end the last screen and the tones go to the dump folder.
int run_headless(const Options& options, Session& session) {
    std::string error;
    auto script = load_script(options.keys_file, error);
    if (!script) {
        say(error);
        return kUsageStatus;
    }
    console::HeadlessOptions headless;
    headless.dump_dir = options.dump_dir;
    if (options.clock) headless.start_clock = *options.clock;
    // A replay says itself where the run ends; waiting never ends it.
    if (session.setup.replay) headless.idle_limit = std::numeric_limits<double>::infinity();
    console::HeadlessDevice device(std::move(*script), headless);
    const auto outcome = play(device, session, [&](console::Console& con) -> std::optional<std::string> {
        if (options.dump_dir.empty()) return std::nullopt;
        device.present(con.screen());  // straight to the device: the run is over
        std::string fault;
        if (!device.dump(options.dump_dir, "screen", fault) ||
            !write_tone_log(options.dump_dir + "/tones.txt", device, fault)) {
            return fault;
        }
        return std::nullopt;
    });
    return report(outcome);
}

bool display_available() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The device of an interactive run; `window` is set when it is the window.
struct Opened {
    std::unique_ptr<console::Device> device;
    console::Window* window = nullptr;
};

// The window; when it was to be chosen by itself and cannot open, the
// terminal (saying so first only when the window's module is missing or
// broken: no display is no fault).
Opened open_device(const Options& options, std::string& error) {
    const console::WindowOptions window{options.scale, options.fullscreen, options.mute};
    const console::TerminalOptions terminal{options.mute, options.theme_colours};
    const bool automatic = options.display == Options::Display::automatic;
    if (options.display == Options::Display::window || (automatic && display_available())) {
        auto load = console::load_window(window);
        if (load.window) {
            console::Window* shown = load.window.get();
            return {std::move(load.window), shown};
        }
        error = load.error;
        if (!automatic) return {};
        if (!load.loaded) say(error);
    }
    return {console::open_terminal(terminal, error)};
}

// A run in the window or the terminal. The device is closed (the terminal
// given back) before anything goes to standard error; the window keeps the
// error report on show until a key first.
int run_interactive(const Options& options, Session& session) {
    std::string error;
    console::watch_quit_signals();
    auto opened = open_device(options, error);
    if (!opened.device) {
        say(error);
        return console::kFailureStatus;
    }
    const console::Outcome outcome =
        play(*opened.device, session, [](console::Console&) { return std::optional<std::string>{}; });
    if (opened.window && !outcome.end.report.empty()) opened.window->hold_until_key();
    opened.device.reset();
    return report(outcome);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = parse_options(argc, argv, error);
    if (!options) {
        say(error);
        std::fwrite(kSynopsis.data(), 1, kSynopsis.size(), stderr);
        std::fputs("Try 'bulls-cows --help' for more.\n", stderr);
        return kUsageStatus;
    }
    if (options->help) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        return 0;
    }
    if (options->version) {
        std::puts("bulls-cows " BC_VERSION);
        return 0;
    }
    Session session;
    if (const int status = open_session(*options, session, error); status != 0) {
        say(error);
        return status;
    }
    if (options->display == Options::Display::headless) return run_headless(*options, session);
    return run_interactive(*options, session);
}
