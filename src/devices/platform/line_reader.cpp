/*
 * Reads a file byte by byte into one buffer and hands out each line as a view of it, so a line
 * must be used or copied before next() is called again. Faults, whether found here or by a caller
 * through fail(), are thrown as an InputFault that names the file. A read interrupted by a signal
 * goes on with the bytes already gathered.
 */
#include "devices/platform/line_reader.h"

#include <cerrno>
#include <cstring>

#include "console/end.h"
#include "devices/platform/quit_signals.h"
#include "devices/platform/system.h"
#include "text/text_file.h"

namespace devices::platform {

using namespace console;
using namespace text;

LineReader::LineReader(std::FILE* file, std::string name, bool owned)
    : file_(file), name_(std::move(name)), owned_(owned) {
    line_.reserve(kMaxLineBytes);
}

LineReader::~LineReader() {
    if (owned_) std::fclose(file_);
}

std::unique_ptr<LineReader> LineReader::open(const std::string& path, std::string& error) {
    std::FILE* file = open_for_reading(path);
    if (!file && errno == EISDIR) {
        error = path + ": is a folder, not a file";
        return nullptr;
    }
    if (!file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // From here on the reader owns the file, so the early return below closes it too.
    auto reader = std::make_unique<LineReader>(file, path, true);
    if (is_folder(fileno(file))) {
        error = path + ": is a folder, not a file";
        return nullptr;
    }
    return reader;
}

std::optional<std::string_view> LineReader::next() {
    line_.clear();
    ended_ = false;
    int c = 0;
    for (;;) {
        // Cleared so that an EINTR left by an earlier call is not taken for this read's.
        errno = 0;
        while ((c = next_byte(file_)) != EOF && c != '\n') {
            if (line_.size() == kMaxLineBytes) {
                // Counted before failing, so that the message names the line being read.
                ++line_number_;
                fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
            }
            line_ += static_cast<char>(c);
        }
        if (!std::ferror(file_) || errno != EINTR) break;
        // A signal came while the file waited (a pipe): a quit signal ends the run, any other read goes on.
        std::clearerr(file_);
        end_on_quit_signal();
    }
    if (std::ferror(file_)) throw InputFault("cannot read " + name_ + ": " + std::strerror(errno));
    // Bytes left at the end without a newline still make a last line, with ended_ false.
    if (c == EOF && line_.empty()) {
        ended_ = true;
        return std::nullopt;
    }
    ended_ = c == '\n';
    ++line_number_;
    std::string_view line = line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

void LineReader::fail(const std::string& why) const {
    throw InputFault(name_ + ": " + text::line_fault(line_number_, why));
}

}  // namespace devices::platform
