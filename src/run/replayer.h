#pragma once
// Replaying a run: ReplayDevice gives the device's calls what the recording
// holds, and leaves showing, pausing and sounding to the device it wraps.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "console/device.h"
#include "console/end.h"
#include "run/forwarding_device.h"
#include "run/replay_reader.h"

namespace run {

// A replay that the run does not follow: says which line of the file and why.
struct ReplayMismatch : console::RunFault {
    using console::RunFault::RunFault;
};

class ReplayDevice : public ForwardingDevice {
public:
    ReplayDevice(Device& inner, ReplayScript script);
    ReplayDevice(Device& inner, std::unique_ptr<ReplaySource> recording);

    // The clock comes from the recording; the other calls go on to the
    // device being watched, unless the recording ends the run in them.
    void present(const Screen& screen) override;
    void pump_keys(KeyQueue& keys, double max_wait) override;
    void pause(double seconds) override;
    double clock_reading() override;
    void wait_for_next_tick(double reading, int readings) override;
    void drain_tones() override;

    // Once the run is over with `status`: throws ReplayMismatch unless the
    // recording ended at the same point with the same status. A run that the
    // device being watched ended (its window closed) is not checked.
    void check_end(int status);

private:
    const ReplayItem* head();
    void take();
    void take_readings(const ReplayItem& clock, std::int64_t readings);
    void stop_if_due(DeviceCall call);
    void deliver(KeyQueue& keys);
    [[noreturn]] void mismatch(const std::string& run_does);
    template <typename F>
    auto watched(F&& f);

    std::unique_ptr<ReplaySource> recording_;
    int last_line_ = 1;  // the line of the last item seen, for a run that goes on past them
    std::optional<ReplayItem::Kind> last_taken_;
    std::int64_t taken_ = 0;  // readings of the current clock item already given
    std::int64_t point_ = 0;
    bool stopped_by_inner_ = false;
    KeyQueue ignored_;  // keys typed on the watching device; a replay takes none
};

}  // namespace run
