/*
 * Builds a chain of devices around the given one, runs the game through a console on top of it and
 * turns thrown faults into an outcome. The transcript and the caller's hook then run even after a
 * caught fault. The exit status is settled last.
 */
#include "run/play.h"

#include <utility>

#include "run/replayer.h"
#include "screens/steps.h"

namespace run {

using console::kInputFaultStatus;

using console::Device;
using console::InputFault;
using console::Console;
using console::ScriptEnded;

namespace {

Outcome failure(std::string fault) {
    Outcome outcome;
    outcome.end.status = kFailureStatus;
    outcome.faults.push_back(std::move(fault));
    return outcome;
}

}  // namespace

Outcome play(Device& device, RunSetup& setup, const AtEnd& at_end) {
    std::optional<ReplayDevice> replay;
    Device* top = &device;
    if (setup.replay) top = &replay.emplace(device, std::move(setup.replay));
    // Wrapped last, so the recorder sits outside any replay.
    if (setup.record) top = &setup.record->wrap(*top);
    Console con(*top);
    if (setup.transcript) con.set_listener(setup.transcript);
    game::GameState state;
    Outcome outcome;
    bool input_fault = false;
    try {
        try {
            outcome.end = screens::run_game(state, con);
        } catch (const ScriptEnded&) {
            // the key script is used up: the run is over, the screen stays
        }
        // After the inner catch, so a run whose script ended is still checked and its recording
        // finished; a fault skips to the handlers below.
        if (replay) replay->check_end(outcome.end.status);
        if (setup.record) setup.record->finish(outcome.end.status);
    } catch (const ReplayMismatch& e) {
        outcome = failure(setup.replay_name + ": " + e.what());
    } catch (const InputFault& e) {
        outcome = failure(e.what());
        input_fault = true;
    } catch (const console::RunFault& e) {
        outcome = failure(e.what());
    }
    if (setup.transcript) setup.transcript->finish();
    if (at_end) at_end(con, outcome.faults);
    // Decided after the hook, which may add faults; an input fault keeps its own status even then.
    if (input_fault) {
        outcome.end.status = kInputFaultStatus;
    } else if (!outcome.faults.empty()) {
        outcome.end.status = kFailureStatus;
    }
    return outcome;
}

}  // namespace run
