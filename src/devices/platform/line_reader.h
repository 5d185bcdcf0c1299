#pragma once
// Text files read one line at a time, as the run needs them (key scripts,
// recordings): memory stays bounded whatever the file holds, an endless
// pipe or /dev/zero too, since a line may be at most kMaxLineBytes long.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace devices::platform {

class LineReader {
public:
    static constexpr std::size_t kMaxLineBytes = 4096;

    // Reads `file` from where it stands; `name` is for the messages. The
    // reader closes a file it is given to own.
    LineReader(std::FILE* file, std::string name, bool owned);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Opens `path` for reading; a folder is refused. Returns nothing and says
    // why in `error` when it cannot.
    static std::unique_ptr<LineReader> open(const std::string& path, std::string& error);

    // The next line, without its "\n" (or "\r\n"); nothing at the end of the
    // file. Throws InputFault for a line longer than kMaxLineBytes and when
    // the file cannot be read.
    std::optional<std::string_view> next();
    // Whether the line last returned ended in a newline (a last line without one was cut short).
    bool ended() const { return ended_; }
    int line_number() const { return line_number_; }
    // Whether reading failed (not only a line too long).
    bool read_failed() const { return std::ferror(file_) != 0; }
    const std::string& name() const { return name_; }
    // Throws InputFault "NAME: line N: WHY" for the line last returned.
    [[noreturn]] void fail(const std::string& why) const;

private:
    std::FILE* file_;
    std::string name_;
    bool owned_;
    std::string line_;
    int line_number_ = 0;
    bool ended_ = true;
};

}  // namespace devices::platform
