#pragma once
// The headless device: virtual time, keys from a script, a log of tones and
// dumps of the screen. Tests run the real game on it, and
// `bulls-cows --headless` makes the screens of a scripted run.

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/end.h"
#include "console/tone_schedule.h"
#include "devices/headless/dumps.h"
#include "devices/headless/key_script.h"
#include "devices/platform/file_identity.h"

namespace devices::headless {

using console::Screen;
using console::KeyQueue;
using console::Device;
using console::ToneSchedule;

struct HeadlessOptions {
    double start_clock = 12 * 3600.0;  // the clock of the day at start, in seconds
    double idle_limit = 10.0;
    std::string dump_dir;  // where `dump` commands write; empty: nowhere
    // The run's other files (the key script, the recording, the last screen's
    // dump): a script's dump never writes over one.
    std::vector<devices::platform::NamedFile> run_files;
    bool english = false;  // the text dumps end with the reading aid's English
};

struct ToneRecord {
    double start;  // virtual seconds since the run began
    double frequency;
    double seconds;
};

// The tone log (kToneLogName): a heading line, then a tone a line.
std::string tone_log(const std::vector<ToneRecord>& tones);

class HeadlessDevice : public Device {
public:
    explicit HeadlessDevice(KeyScript script, HeadlessOptions options = {});
    // Keys from a script read as the run goes (a file, a pipe).
    explicit HeadlessDevice(std::unique_ptr<ScriptSource> script, HeadlessOptions options = {});

    void present(const Screen& screen) override;
    void pump_keys(KeyQueue& keys, double max_wait) override;
    void pause(double seconds) override;
    double clock_reading() override;
    void wait_for_next_tick(double reading, int readings) override;
    void queue_tone(double frequency, double seconds) override;
    int tones_pending() override;
    void drain_tones() override;

    // Clock readings to give, in order, before the virtual clock takes over.
    void script_clock(std::vector<double> readings) { clock_script_.assign(readings.begin(), readings.end()); }

    // Called with every frame shown, for tests that follow a run frame by frame.
    std::function<void(const Screen&)> on_present;

    double now() const { return now_; }
    // The tones queued, the first kToneLogLength of them (a long run's log stays small).
    const std::vector<ToneRecord>& tones() const { return tones_; }
    static constexpr std::size_t kToneLogLength = 4096;
    int presents() const { return presents_; }
    bool script_done() { return script_->head() == nullptr; }
    // How many script events have been used (delivered keys, pauses, dumps).
    std::size_t script_used() const { return used_; }
    // Writes NAME.txt, NAME.colours.txt and NAME.png into `dir` from the screen last shown, all three or none.
    bool dump(const std::string& dir, const std::string& name, std::string& error) const;

private:
    void deliver(KeyQueue& keys);
    void take_script_events(KeyQueue& keys);
    // Throws InputFault when the script's dump NAME would write over another of the run's files.
    void refuse_dump_over_run_files(const std::string& name) const;
    void advance(double seconds) { now_ += seconds; }
    // The clock's n-th reading from now (1: the next), not yet taken.
    double reading_after(std::size_t n) const;

    std::unique_ptr<ScriptSource> script_;
    HeadlessOptions options_;
    std::exception_ptr held_fault_;  // a line of the script it cannot take, held until the keys before it are played
    std::size_t used_ = 0;           // script events used
    double pause_until_ = -1;        // end of the script pause under way, if any
    double idle_ = 0;                // virtual seconds waited since the script ran out
    double now_ = 0;
    std::deque<double> clock_script_;
    std::vector<ToneRecord> tones_;
    ToneSchedule<double, double> tone_schedule_;  // when each tone not yet finished ends
    const Screen* shown_ = nullptr;
    int presents_ = 0;
};

}  // namespace devices::headless
