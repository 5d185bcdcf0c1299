// bulls-cows: starts the console on the chosen device and runs the game.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "console/cp866.h"
#include "console/headless_device.h"
#include "console/signals.h"
#include "console/terminal_device.h"
#include "console/window_device.h"
#include "game/steps.h"
#include "options.h"

namespace {

// Exit status for a bad command line or a key script that cannot be loaded; failures later in a
// run give 1 instead.
constexpr int kUsageStatus = 2;

// An empty path is no fault and gives a default-constructed script. On failure the result is empty
// and `error` holds the reason, with the path put in front of the parser's own text.
std::optional<console::KeyScript> load_script(const std::string& path, std::string& error) {
    if (path.empty()) return console::KeyScript{};
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto script = console::KeyScript::parse(text.str(), error);
    if (!script) error = path + ": " + error;
    return script;
}

// Writes one line per tone, its fields in the header's order: a start of 1.5, a frequency of 440
// and a length of 0.2 become "1.5 440 0.2".
void write_tone_log(const std::string& path, const console::HeadlessDevice& device) {
    std::ofstream out(path);
    out << "# start_seconds frequency_hz length_seconds\n";
    for (const auto& t : device.tones()) out << t.start << ' ' << t.frequency << ' ' << t.seconds << '\n';
}

// A run on the headless device: the script's keys in virtual time; at the
// end the last screen and the tones go to the dump folder.
int run_headless(const Options& options) {
    std::string error;
    auto script = load_script(options.keys_file, error);
    if (!script) {
        std::fprintf(stderr, "bulls-cows: %s\n", error.c_str());
        return kUsageStatus;
    }
    console::HeadlessOptions headless;
    headless.dump_dir = options.dump_dir;
    // The optional tells "not given" from 0, which is a valid start at midnight.
    if (options.clock) headless.start_clock = *options.clock;
    console::HeadlessDevice device(std::move(*script), headless);
    console::Console con(device);
    game::GameState state;
    console::ProgramEnd end;
    try {
        end = game::run_game(state, con);
    } catch (const console::ScriptEnded&) {
        // Running out of keys is a normal end of a headless run: `end` keeps its default values,
        // and the screen is presented once more so that the dump below shows its latest state.
        con.present();
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "bulls-cows: %s\n", e.what());
        return 1;
    }
    if (!options.dump_dir.empty()) {
        if (!device.dump(options.dump_dir, "screen", error)) {
            std::fprintf(stderr, "bulls-cows: %s\n", error.c_str());
            return 1;
        }
        write_tone_log(options.dump_dir + "/tones.txt", device);
    }
    if (!end.report.empty()) std::fprintf(stderr, "%s\n", console::utf8_from_cp866(end.report).c_str());
    return end.status;
}

// A variable that is set but empty counts as absent, so DISPLAY="" alone gives false.
bool display_available() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// A device named on the command line is the only one tried, and its failure is final. Only the
// automatic choice goes past the switch, since main sends headless runs elsewhere.
std::unique_ptr<console::Device> open_device(const Options& options, std::string& error) {
    const console::WindowOptions window{options.scale, options.fullscreen, options.mute};
    const console::TerminalOptions terminal{options.mute};
    switch (options.display) {
        case Options::Display::window: return console::open_window(window, error);
        case Options::Display::terminal: return console::open_terminal(terminal, error);
        default: break;
    }
    if (display_available()) {
        // A window that fails to open is not reported: control falls through to the terminal, and
        // the caller reads `error` only when no device comes back.
        if (auto device = console::open_window(window, error)) return device;
    }
    return console::open_terminal(terminal, error);
}

// A run in the window or the terminal. The device is closed (the terminal
// given back) before the error report goes to standard error.
int run_interactive(const Options& options) {
    std::string error;
    console::watch_quit_signals();
    auto device = open_device(options, error);
    if (!device) {
        std::fprintf(stderr, "bulls-cows: %s\n", error.c_str());
        return 1;
    }
    // Declared outside the block so that the result outlives the console, which is built on
    // `*device` and must be gone before the device is reset.
    console::ProgramEnd end;
    {
        console::Console con(*device);
        game::GameState state;
        end = game::run_game(state, con);
    }
    device.reset();
    if (!end.report.empty()) std::fprintf(stderr, "%s\n", console::utf8_from_cp866(end.report).c_str());
    return end.status;
}

}  // namespace

// Parsing finishes before help or version is looked at, so an unknown option after --help still
// ends with the usage status. With both flags given, help wins.
int main(int argc, char** argv) {
    std::string error;
    const auto options = parse_options(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "bulls-cows: %s\n%s", error.c_str(), kUsage);
        return kUsageStatus;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options->version) {
        std::puts("bulls-cows " BC_VERSION);
        return 0;
    }
    if (options->display == Options::Display::headless) return run_headless(*options);
    return run_interactive(*options);
}
