// Runs a prepared session: the device chosen, the session's files wired to
// the run and closed at its end, the faults and the error report said.

#include "run/run_session.h"

#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/audio/sdl_audio.h"
#include "devices/headless/dumps.h"
#include "devices/headless/headless_device.h"
#include "devices/platform/quit_signals.h"
#include "devices/platform/say.h"
#include "devices/platform/system.h"
#include "run/terminal_choice.h"
#include "run/window_loader.h"
#include "text/cp866.h"

namespace run {

namespace {

using devices::platform::say;
using devices::headless::kLastScreenName;
using devices::headless::kToneLogName;

// Closes a file the run wrote; says in `faults` when any of it did not
// reach the file, and removes a recording cut short that the run made.
void close_output(std::unique_ptr<devices::platform::OutputFile>& file, std::vector<std::string>& faults,
                  bool keep_cut) {
    if (!file || file->close()) return;
    faults.push_back(file->error());
    if (!keep_cut) file->discard();
}

// Plays the game on `device`, recorded or replayed as the session asks; the
// files it wrote are closed before `at_end` sees the console with the last
// screen and returns a fault (a file not written) or nothing.
template <typename AtEnd>
Outcome play_session(console::Device& device, Session& session, AtEnd&& at_end) {
    return run::play(device, session.setup, [&](console::Console& con, std::vector<std::string>& faults) {
        close_output(session.record_file, faults, false);
        close_output(session.transcript_file, faults, true);  // what reached it was read out already
        if (auto fault = at_end(con)) faults.push_back(std::move(*fault));
    });
}

// The faults and the error report go to standard error once the device is closed.
int report(const Outcome& outcome) {
    for (const auto& fault : outcome.faults) say(fault);
    if (!outcome.end.report.empty()) std::fprintf(stderr, "%s\n", text::utf8_from_cp866(outcome.end.report).c_str());
    return outcome.end.status;
}

// A run on the headless device: the script's keys (or the replay's) in
// virtual time; at the end the last screen and the tones go to the dump folder.
int run_headless(const Options& options, Session& session) {
    devices::headless::HeadlessOptions headless;
    headless.dump_dir = options.dump_dir;
    headless.run_files = files_of(options);
    headless.english = options.english;
    if (options.clock) headless.start_clock = *options.clock;
    // A replay says itself where the run ends; waiting never ends it.
    if (session.setup.replay) headless.idle_limit = std::numeric_limits<double>::infinity();
    devices::headless::HeadlessDevice device(std::move(session.script), headless);
    const auto outcome = play_session(device, session, [&](console::Console& con) -> std::optional<std::string> {
        if (options.dump_dir.empty()) return std::nullopt;
        device.present(con.screen());  // straight to the device: the run is over
        std::string fault;
        if (!device.dump(options.dump_dir, std::string(kLastScreenName), fault) ||
            !devices::platform::write_whole_file(options.dump_dir + "/" + std::string(kToneLogName),
                                                 devices::headless::tone_log(device.tones()), fault)) {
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
        auto load = load_window(window);
        if (load.window) {
            devices::window::Window* shown = load.window.get();
            return {std::move(load.window), shown};
        }
        error = load.error;
        if (!automatic) return {};
        if (!load.loaded) say(error);
    }
    return {open_terminal(options, error)};
}

// A run in the window or the terminal. The device is closed (the terminal
// given back) before anything goes to standard error; the window keeps the
// error report on show until a key first.
int run_interactive(const Options& options, Session& session) {
    std::string error;
    auto opened = open_device(options, error);
    if (!opened.device) {
        say(error);
        return kFailureStatus;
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
    const Outcome outcome =
        play_session(*opened.device, session, [](console::Console&) { return std::optional<std::string>{}; });
    set_last_words({});
    if (opened.window && !outcome.end.report.empty()) opened.window->hold_until_key();
    // The sound code that knows of threads a stalled device holds: the
    // window module's own copy, or the program's.
    const auto end_if_sound_holds = opened.window ? opened.window->sound_end() : &devices::audio::end_if_sound_holds;
    opened.device.reset();
    const int status = report(outcome);
    end_if_sound_holds(status);
    return status;
}

}  // namespace

int run_session(const Options& options, Session& session) {
    if (options.display == Options::Display::headless) return run_headless(options, session);
    return run_interactive(options, session);
}

}  // namespace run
