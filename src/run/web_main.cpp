// bulls-cows in a browser: the game on the page's device, replaying the
// recording the address names (?replay=FILE), with its transcript read out
// to screen readers; when a run ends, the page says how and offers another.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "devices/web/live_region.h"
#include "devices/web/web_device.h"
#include "run/options.h"
#include "run/play.h"

namespace {

// The recording the page asked for, read; a damaged one is the run's fault.
std::unique_ptr<console::ReplaySource> read_replay(const console::page::Recording& recording, std::string& fault) {
    std::string error;
    auto script = console::ReplayScript::parse(recording.text, error);
    if (!script) {
        fault = recording.name + ": " + error;
        return nullptr;
    }
    return std::make_unique<console::ReplayScript>(std::move(*script));
}

std::string joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const auto& fault : faults) text += (text.empty() ? "" : "; ") + fault;
    return text;
}

// One run; the recording, when there is one, is followed by the first run only.
console::Outcome run_once(console::WebDevice& device, std::optional<console::page::Recording> recording) {
    console::LiveRegion live([&] { device.forget_typing(); });
    console::Transcript transcript(live);
    device.on_wait = [&] { live.announce_open_line(); };
    console::RunSetup setup;
    setup.transcript = &transcript;
    if (recording) {
        std::string fault;
        setup.replay = read_replay(*recording, fault);
        if (!setup.replay) return {{console::kFailureStatus, {}}, {fault}};
        setup.replay_name = recording->name;
    }
    auto outcome = console::play(device, setup);
    device.on_wait = nullptr;
    return outcome;
}

// Starts the page's clock where ?clock= asks, by the rule of --clock; false
// when the address asks for no time of day.
bool start_requested_clock() {
    const auto text = console::page::requested_clock();
    if (!text) return true;
    const auto seconds = clock_of(*text);
    if (!seconds) {
        console::page::refuse_clock(std::string(kClockRule));
        return false;
    }
    console::page::start_clock(*seconds);
    return true;
}

}  // namespace

int main() {
    if (!start_requested_clock()) return 0;  // the page says why; the game does not start
    console::WebDevice device;
    auto recording = console::page::requested_replay();
    for (;;) {
        const auto outcome = run_once(device, std::move(recording));
        recording.reset();
        console::page::show_end(outcome.end.status, console::utf8_from_cp866(outcome.end.report), joined(outcome.faults));
        console::page::wait_for_restart();
    }
}
