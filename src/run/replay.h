#pragma once
// Recording and replaying a run. Given the keys at the moments it took them
// and the clock readings it made, the game plays the same way every time:
// the same secret, the same computer guesses, the same screens and ending.
// Two device decorators do it: RecordingDevice writes what the device it
// wraps delivered; ReplayDevice gives it back, and leaves showing, pausing
// and sounding to the device it wraps, so a run recorded on one device
// replays on any other. Both pass on the calls they leave alone
// (ForwardingDevice).
//
// The point of the run is the number of times the console has asked the
// device for keys so far (its pump_keys calls, which follow the game's own
// polling and so are the same on every replay of it).
//
// The file format: run/replay_format.h.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/end.h"
#include "console/text_out.h"
#include "run/forwarding_device.h"
#include "run/replay_format.h"
#include "run/stream_out.h"

namespace run {

using console::Screen;
using console::Key;
using console::KeyQueue;
using console::Device;
using console::TextOut;

// A replay that the run does not follow: says which line of the file and why.
struct ReplayMismatch : console::RunFault {
    using console::RunFault::RunFault;
};

struct ReplayItem {
    enum class Kind { key, clock, stop, end };
    Kind kind = Kind::key;
    std::int64_t point = 0;
    int line = 0;                        // where it stands in the file
    Key key{};                           // key
    double seconds = 0;                  // clock
    std::int64_t times = 1;              // clock
    DeviceCall call = DeviceCall::keys;  // stop
    int status = 0;                      // stop, end
};

// The items of a recording in order, as a replay takes them.
class ReplaySource {
public:
    virtual ~ReplaySource() = default;
    // The next item not yet taken; nothing once the recording is used up. A
    // recording read as it goes throws InputFault at a line it cannot take.
    virtual const ReplayItem* head() = 0;
    virtual void pop() = 0;
};

// Reads a recording line by line, the header first: what each line holds.
class ReplayLines {
public:
    // The item the next line holds, if any (the header, comments and blank
    // lines hold none); `ended` is whether the line ended in a newline.
    // Throws InputFault ("line N: WHY") for a line it cannot take.
    std::optional<ReplayItem> take(std::string_view line, bool ended);
    // The file ended: throws InputFault unless its last item ends the run.
    void finish() const;

private:
    [[noreturn]] void fail(const std::string& why) const;

    int line_number_ = 0;
    bool header_seen_ = false;
    std::optional<ReplayItem> last_;
};

// A recording held whole (the page's, a test's).
class ReplayScript final : public ReplaySource {
public:
    // Reads the file format above; on a fault, says which line in `error`.
    static std::optional<ReplayScript> parse(std::string_view text, std::string& error);
    const std::vector<ReplayItem>& items() const { return items_; }

    const ReplayItem* head() override { return next_ < items_.size() ? &items_[next_] : nullptr; }
    void pop() override { ++next_; }

private:
    std::vector<ReplayItem> items_;
    std::size_t next_ = 0;
};

// Writes the first lines of a recording (the file format's line and a
// reminder of the items), before the run starts.
void write_recording_header(std::ostream& out);

class RecordingDevice : public ForwardingDevice {
public:
    // Writes every item as it happens into `out`, which holds the header already.
    RecordingDevice(Device& inner, TextOut& out) : ForwardingDevice(inner), out_(out) {}
    RecordingDevice(Device& inner, std::ostream& out)
        : ForwardingDevice(inner), stream_(std::in_place, out), out_(*stream_) {}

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

    std::optional<StreamOut> stream_;  // the stream given, when one was
    TextOut& out_;
    std::int64_t point_ = 0;
    bool finished_ = false;
    std::optional<DeviceCall> in_call_;  // the device call under way, if any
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
