#include "devices/headless/headless_device.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>
#include <utility>

#include "devices/headless/dumps.h"
#include "devices/platform/output_file.h"
#include "devices/platform/quit_signals.h"

namespace devices::headless {

using console::kWaitForever;
using console::kPollWait;

using console::Screen;
using console::Key;
using console::KeyQueue;
using console::tick_clock;
using console::InputFault;
using console::ScriptEnded;

std::string tone_log(const std::vector<ToneRecord>& tones) {
    std::ostringstream log;
    log << "# start_seconds frequency_hz length_seconds\n";
    for (const auto& t : tones) log << t.start << ' ' << t.frequency << ' ' << t.seconds << '\n';
    return log.str();
}

namespace {
// Virtual time that passes on a clock read and on a poll that finds a key:
// busy loops always move time on, so waiting for the clock cannot hang.
constexpr double kReadStep = 0.001;
}  // namespace

HeadlessDevice::HeadlessDevice(KeyScript script, HeadlessOptions options)
    : HeadlessDevice(std::make_unique<KeyScript>(std::move(script)), std::move(options)) {}

HeadlessDevice::HeadlessDevice(std::unique_ptr<ScriptSource> script, HeadlessOptions options)
    : script_(std::move(script)), options_(std::move(options)) {}

void HeadlessDevice::present(const Screen& screen) {
    // Keeps the address, not a copy: a later dump shows what the screen holds by then, and the
    // object must still exist.
    shown_ = &screen;
    ++presents_;
    if (on_present) on_present(screen);
}

// A line the script cannot take ends the run once the keys before it are
// played: the fault comes when the game has taken them all.
void HeadlessDevice::deliver(KeyQueue& keys) {
    if (held_fault_) {
        if (keys.empty()) std::rethrow_exception(std::exchange(held_fault_, nullptr));
        return;
    }
    const std::size_t before = keys.size();
    try {
        take_script_events(keys);
    } catch (const InputFault&) {
        if (keys.size() == before) throw;
        held_fault_ = std::current_exception();
    }
}

void HeadlessDevice::take_script_events(KeyQueue& keys) {
    while (const ScriptEvent* next = script_->head()) {
        const ScriptEvent& event = *next;
        if (const auto* pause = std::get_if<ScriptPause>(&event)) {
            if (pause_until_ < 0) pause_until_ = now_ + pause->seconds;
            if (now_ < pause_until_) return;
            pause_until_ = -1;
        } else if (const auto* d = std::get_if<ScriptDump>(&event)) {
            if (!keys.empty()) return;  // the keys before it are not taken yet
            std::string error;
            if (!options_.dump_dir.empty()) {
                refuse_dump_over_run_files(d->name);
                if (!dump(options_.dump_dir, d->name, error)) throw console::RunFault(error);
            }
        } else {
            if (keys.full()) return;  // the typist waits for room
            keys.push(std::get<Key>(event));
        }
        script_->pop();
        ++used_;
        idle_ = 0;
    }
}

void HeadlessDevice::pump_keys(KeyQueue& keys, double max_wait) {
    // In virtual time an idle poll waits as long as any other: a run's
    // dumps, tone logs and recordings do not depend on which polls were idle.
    if (max_wait == kWaitForever) max_wait = kPollWait;
    devices::platform::end_on_quit_signal();
    deliver(keys);
    if (!keys.empty() || max_wait <= 0) {
        advance(kReadStep / 10);
        return;
    }
    const double wait = pause_until_ >= 0 ? std::min(max_wait, std::max(0.0, pause_until_ - now_)) : max_wait;
    advance(wait);
    deliver(keys);
    if (keys.empty() && script_done()) {
        idle_ += wait;
        if (idle_ >= options_.idle_limit) throw ScriptEnded{};
    }
}

void HeadlessDevice::pause(double seconds) {
    devices::platform::end_on_quit_signal();
    advance(seconds);
}

// Time advances by each reading in turn, rounded as it goes.
double HeadlessDevice::reading_after(std::size_t n) const {
    if (n <= clock_script_.size()) return clock_script_[n - 1];
    double then = now_;
    for (std::size_t i = 0; i < n; ++i) then += kReadStep;
    return tick_clock(std::fmod(options_.start_clock + then, console::kSecondsPerDay));
}

double HeadlessDevice::clock_reading() {
    devices::platform::end_on_quit_signal();
    const double reading = reading_after(1);
    advance(kReadStep);
    if (!clock_script_.empty()) clock_script_.pop_front();
    return reading;
}

// The rounds the loop would have made, each `readings` readings all of
// `reading`, are read here: the virtual clock moves on as it did for them.
void HeadlessDevice::wait_for_next_tick(double reading, int readings) {
    const auto n = static_cast<std::size_t>(readings);
    const auto round_reads_it = [&] {
        for (std::size_t i = 1; i <= n; ++i) {
            if (reading_after(i) != reading) return false;
        }
        return true;
    };
    while (round_reads_it()) {
        for (std::size_t i = 0; i < n; ++i) clock_reading();
    }
}

void HeadlessDevice::queue_tone(double frequency, double seconds) {
    const double start = tone_schedule_.queue(now_, seconds);
    // Only the log is capped; later tones are still scheduled and counted as pending.
    if (tones_.size() < kToneLogLength) tones_.push_back({start, frequency, seconds});
}

int HeadlessDevice::tones_pending() { return tone_schedule_.pending(now_); }

void HeadlessDevice::drain_tones() {
    // Jumps straight to the end of the last tone; the maximum keeps time from going back when the
    // tones have already ended.
    now_ = std::max(now_, tone_schedule_.last_end());
    tone_schedule_.clear();
}

void HeadlessDevice::refuse_dump_over_run_files(const std::string& name) const {
    for (const std::string_view suffix : kDumpSuffixes) {
        const devices::platform::NamedFile dump{"the script's dump " + name,
                                                options_.dump_dir + "/" + name + std::string(suffix)};
        for (const devices::platform::NamedFile& other : options_.run_files) {
            if (!devices::platform::same_file(dump, other)) continue;
            if (!other.written) {
                throw InputFault("the dump " + dump.path +
                                 " is the key script itself: the run would write over what it reads");
            }
            throw InputFault(dump.named_as + " (" + dump.path + ") and " + other.named_as +
                             " are one file: each output needs a file of its own");
        }
    }
}

bool HeadlessDevice::dump(const std::string& dir, const std::string& name, std::string& error) const {
    if (!shown_) {
        error = "nothing was shown yet";
        return false;
    }
    const std::string base = dir + "/" + name;
    const std::string text = options_.english ? text_dump(*shown_) + english_dump(*shown_) : text_dump(*shown_);
    const std::string colours = colour_dump(*shown_);
    const auto png = png_dump(*shown_);
    if (!png) {
        error = devices::platform::cannot_write(base + std::string(kPictureSuffix), "out of memory");
        return false;
    }
    const devices::platform::WholeFile files[] = {{base + std::string(kTextSuffix), text},
                                                  {base + std::string(kColourSuffix), colours},
                                                  {base + std::string(kPictureSuffix), *png}};
    return devices::platform::write_whole_files(files, error);
}

}  // namespace devices::headless
