#pragma once
// What a recording holds, item by item, and reading it from its lines (the
// format: run/replay_format.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_queue.h"
#include "run/replay_format.h"

namespace run {

using console::Key;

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
    // Reads the whole recording; on a fault, says which line in `error`.
    static std::optional<ReplayScript> parse(std::string_view text, std::string& error);
    const std::vector<ReplayItem>& items() const { return items_; }

    const ReplayItem* head() override { return next_ < items_.size() ? &items_[next_] : nullptr; }
    void pop() override { ++next_; }

private:
    std::vector<ReplayItem> items_;
    std::size_t next_ = 0;
};

}  // namespace run
