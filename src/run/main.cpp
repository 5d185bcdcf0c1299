// bulls-cows: starts the console on the chosen device and runs the game.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>

#include "console/cp866.h"
#include "devices/headless/headless_device.h"
#include "devices/platform/quit_signals.h"
#include "devices/terminal/terminal_device.h"
#include "game/steps.h"
#include "run/options.h"
#include "run/replay.h"
#include "run/transcript.h"
#include "run/window_loader.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;

void say(const std::string& message) { std::fprintf(stderr, "bulls-cows: %s\n", message.c_str()); }

std::optional<std::string> read_file(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<console::KeyScript> load_script(const std::string& path, std::string& error) {
    if (path.empty()) return console::KeyScript{};
    const auto text = read_file(path, error);
    if (!text) return std::nullopt;
    auto script = console::KeyScript::parse(*text, error);
    if (!script) error = path + ": " + error;
    return script;
}

// What a run reads and writes beside the screen: the replay it follows, the
// recording and the transcript it writes.
struct Session {
    std::string replay_path;
    std::optional<console::ReplayScript> replay;
    std::ofstream record_file;
    bool recording = false;
    std::ofstream transcript_file;
    std::unique_ptr<console::Transcript> transcript;
};

bool open_session(const Options& options, Session& session, std::string& error) {
    if (!options.replay_file.empty()) {
        session.replay_path = options.replay_file;
        const auto text = read_file(options.replay_file, error);
        if (!text) return false;
        session.replay = console::ReplayScript::parse(*text, error);
        if (!session.replay) {
            error = options.replay_file + ": " + error;
            return false;
        }
    }
    if (!options.record_file.empty()) {
        session.record_file.open(options.record_file, std::ios::binary | std::ios::trunc);
        if (!session.record_file) {
            error = "cannot write " + options.record_file;
            return false;
        }
        session.recording = true;
    }
    if (options.transcript_file == "-") {
        session.transcript = std::make_unique<console::Transcript>(std::cerr);
    } else if (!options.transcript_file.empty()) {
        session.transcript_file.open(options.transcript_file, std::ios::binary | std::ios::trunc);
        if (!session.transcript_file) {
            error = "cannot write " + options.transcript_file;
            return false;
        }
        session.transcript = std::make_unique<console::Transcript>(session.transcript_file);
    }
    return true;
}

struct Outcome {
    console::ProgramEnd end;
    std::string error;  // a replay the run did not follow, a fault of the device
};

// Plays the game on `device`, recorded or replayed as the session asks.
// `at_end` sees the console before it goes, with the last screen.
template <typename AtEnd>
Outcome play(console::Device& device, Session& session, AtEnd&& at_end) {
    std::optional<console::ReplayDevice> replay;
    std::optional<console::RecordingDevice> recording;
    console::Device* top = &device;
    if (session.replay) top = &replay.emplace(device, std::move(*session.replay));
    if (session.recording) top = &recording.emplace(*top, session.record_file);
    console::Console con(*top);
    if (session.transcript) con.set_listener(session.transcript.get());
    game::GameState state;
    Outcome outcome;
    try {
        try {
            outcome.end = game::run_game(state, con);
        } catch (const console::ScriptEnded&) {
            // the key script is used up: the run is over, the screen stays
        }
        if (replay) replay->check_end(outcome.end.status);
        if (recording) recording->finish(outcome.end.status);
    } catch (const console::ReplayMismatch& e) {
        outcome = {{kFailureStatus, {}}, session.replay_path + ": " + e.what()};
    } catch (const std::runtime_error& e) {
        outcome = {{kFailureStatus, {}}, e.what()};
    }
    if (session.transcript) session.transcript->finish();
    if (session.recording && !session.record_file.flush()) {
        outcome = {{kFailureStatus, {}}, "the recording could not be written in full"};
    }
    at_end(con);
    return outcome;
}

// The error report (or a fault) goes to standard error once the device is closed.
int report(const Outcome& outcome) {
    if (!outcome.error.empty()) say(outcome.error);
    if (!outcome.end.report.empty()) std::fprintf(stderr, "%s\n", console::utf8_from_cp866(outcome.end.report).c_str());
    return outcome.end.status;
}

void write_tone_log(const std::string& path, const console::HeadlessDevice& device) {
    std::ofstream out(path);
    out << "# start_seconds frequency_hz length_seconds\n";
    for (const auto& t : device.tones()) out << t.start << ' ' << t.frequency << ' ' << t.seconds << '\n';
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
    if (session.replay) headless.idle_limit = std::numeric_limits<double>::infinity();
    console::HeadlessDevice device(std::move(*script), headless);
    bool dumped = true;
    auto outcome = play(device, session, [&](console::Console& con) {
        if (options.dump_dir.empty()) return;
        device.present(con.screen());  // straight to the device: the run is over
        dumped = device.dump(options.dump_dir, "screen", error);
        if (dumped) write_tone_log(options.dump_dir + "/tones.txt", device);
    });
    if (!dumped && outcome.error.empty()) outcome = {{kFailureStatus, {}}, error};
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
    const console::TerminalOptions terminal{options.mute};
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
        return kFailureStatus;
    }
    const Outcome outcome = play(*opened.device, session, [](console::Console&) {});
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
    if (!open_session(*options, session, error)) {
        say(error);
        return kUsageStatus;
    }
    if (options->display == Options::Display::headless) return run_headless(*options, session);
    return run_interactive(*options, session);
}
