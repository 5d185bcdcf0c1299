#pragma once
// A device that passes every call on to another one: the base of the
// decorators (recording, replaying), which override only what they change.

#include "console/device.h"

namespace run {

using console::Screen;
using console::KeyQueue;
using console::Device;

class ForwardingDevice : public Device {
public:
    explicit ForwardingDevice(Device& inner) : inner_(inner) {}

    void present(const Screen& screen) override { inner_.present(screen); }
    void pump_keys(KeyQueue& keys, double max_wait) override { inner_.pump_keys(keys, max_wait); }
    void pause(double seconds) override { inner_.pause(seconds); }
    double clock_reading() override { return inner_.clock_reading(); }
    void wait_for_next_tick(double reading, int readings) override { inner_.wait_for_next_tick(reading, readings); }
    void queue_tone(double frequency, double seconds) override { inner_.queue_tone(frequency, seconds); }
    int tones_pending() override { return inner_.tones_pending(); }
    void drain_tones() override { inner_.drain_tones(); }
    void expect_any_key() override { inner_.expect_any_key(); }
    void expect_key_to_stay() override { inner_.expect_key_to_stay(); }

protected:
    Device& inner() { return inner_; }

private:
    Device& inner_;
};

}  // namespace run
