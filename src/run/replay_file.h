#pragma once
// A recording read from its file line by line as the replay takes its
// items: a long recording is never held whole, and a file that is no
// recording (its first line not the header) is refused at once.

#include <memory>
#include <optional>
#include <string>

#include "run/replay_reader.h"

namespace devices::platform {
class LineReader;
}

namespace run {

using devices::platform::LineReader;

class ReplayFile final : public ReplaySource {
public:
    // Opens `path` and reads it up to its first item. Returns nothing, and
    // says why in `error` ("PATH: line N: WHY"), when it cannot.
    static std::unique_ptr<ReplayFile> open(const std::string& path, std::string& error);
    explicit ReplayFile(std::unique_ptr<LineReader> lines);
    ~ReplayFile() override;

    // Throw InputFault ("PATH: line N: WHY") at a line they cannot take.
    const ReplayItem* head() override;
    void pop() override { next_.reset(); }

private:
    // The next line as the recording's lines take it; false at the end of the file.
    bool read_line();

    std::unique_ptr<LineReader> lines_;
    ReplayLines parser_;
    std::optional<ReplayItem> next_;
    bool at_end_ = false;
};

}  // namespace run
