// bulls-cows in a browser: the game on the page's device, replaying the
// recording the address names (?replay=FILE), with its transcript read out
// to screen readers; when a run ends, the page says how and offers another.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/web/live_region.h"
#include "devices/web/web_device.h"
#include "run/options.h"
#include "run/play.h"
#include "text/cp866.h"

namespace {

// The recording the page asked for, read; a damaged one is the run's fault.
std::unique_ptr<run::ReplaySource> read_replay(const devices::web::page::Recording& recording, std::string& fault) {
    std::string error;
    auto script = run::ReplayScript::parse(recording.text, error);
    if (!script) {
        fault = recording.name + ": " + error;
        return nullptr;
    }
    return std::make_unique<run::ReplayScript>(std::move(*script));
}

std::string joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const auto& fault : faults) text += (text.empty() ? "" : "; ") + fault;
    return text;
}

// One run; the recording, when there is one, is followed by the first run only.
run::Outcome run_once(devices::web::WebDevice& device, std::optional<devices::web::page::Recording> recording) {
    devices::web::LiveRegion live([&] { return device.take_typed(); });
    run::Transcript transcript(live);
    device.on_wait = [&] { live.announce_open_line(); };
    run::RunSetup setup;
    setup.transcript = &transcript;
    if (recording) {
        std::string fault;
        setup.replay = read_replay(*recording, fault);
        if (!setup.replay) return {{run::kFailureStatus, {}}, {fault}};
        setup.replay_name = recording->name;
    }
    auto outcome = run::play(device, setup);
    device.on_wait = nullptr;
    return outcome;
}

// Starts the page's clock where ?clock= asks, by the rule of --clock; false
// when the address asks for no time of day.
bool start_requested_clock() {
    const auto text = devices::web::page::requested_clock();
    if (!text) return true;
    const auto seconds = run::clock_of(*text);
    if (!seconds) {
        devices::web::page::refuse_clock(std::string(run::kClockRule));
        return false;
    }
    devices::web::page::start_clock(*seconds);
    return true;
}

}  // namespace

int main() {
    if (!start_requested_clock()) return 0;  // the page says why; the game does not start
    devices::web::WebDevice device;
    auto recording = devices::web::page::requested_replay();
    for (;;) {
        const auto outcome = run_once(device, std::move(recording));
        recording.reset();
        devices::web::page::show_end(outcome.end.status, text::utf8_from_cp866(outcome.end.report),
                                     joined(outcome.faults));
        devices::web::page::wait_for_restart();
    }
}
