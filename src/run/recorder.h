#pragma once
// Recording a run: RecordingDevice writes what the device it wraps
// delivered, a line for each item as it happens.

#include <initializer_list>
#include <optional>
#include <string>

#include "console/device.h"
#include "run/forwarding_device.h"
#include "run/replay_reader.h"
#include "text/text_out.h"

namespace run {

using text::TextOut;

// Writes the first lines of a recording (the file format's line and a
// reminder of the items), before the run starts.
void write_recording_header(TextOut& out);

class RecordingDevice : public ForwardingDevice {
public:
    // Writes every item as it happens into `out`, which holds the header already.
    RecordingDevice(Device& inner, TextOut& out) : ForwardingDevice(inner), out_(out) {}

    void present(const Screen& screen) override;
    void pump_keys(KeyQueue& keys, double max_wait) override;
    void pause(double seconds) override;
    double clock_reading() override;
    void wait_for_next_tick(double reading, int readings) override;
    void drain_tones() override;

    // Writes the last line once the run is over: `end` with the game's
    // status, unless the device already ended the run (then it wrote `stop`).
    void finish(int status);
    // Writes the last line of a run the process ends without a way back to
    // it (its X server gone): `stop` in the call under way, with `status`.
    void abandon(int status) { write_stop(in_call_.value_or(DeviceCall::keys), status); }

private:
    template <typename F>
    auto guarded(DeviceCall call, F&& f);
    void write_stop(DeviceCall call, int status);
    void write_pending_clock();
    void write_item(ReplayWord word, std::initializer_list<std::string> fields);
    void write_last(ReplayWord word, std::initializer_list<std::string> fields);

    TextOut& out_;
    std::int64_t point_ = 0;
    bool finished_ = false;
    std::optional<DeviceCall> in_call_;        // the device call under way, if any
    std::optional<ReplayItem> pending_clock_;  // repeated readings are written as one line
};

// What records a run for play(): it wraps the device the run plays on, and
// writes the run's end. Through this, play() leaves RecordingDevice out of
// a program that never records (the page).
class RunRecorder {
public:
    virtual Device& wrap(Device& device) = 0;
    virtual void finish(int status) = 0;

protected:
    ~RunRecorder() = default;
};

// A RunRecorder writing into `out`, which holds the header already.
class Recorder final : public RunRecorder {
public:
    explicit Recorder(TextOut& out) : out_(out) {}
    Device& wrap(Device& device) override { return device_.emplace(device, out_); }
    void finish(int status) override { device_->finish(status); }
    void abandon(int status) {
        if (device_) device_->abandon(status);
    }

private:
    TextOut& out_;
    std::optional<RecordingDevice> device_;
};

}  // namespace run
