/*
 * Feeds a recording's lines one at a time to the parser and holds at most one parsed item. open()
 * asks for the first item at once, so a bad header fails there and not during play. Later, head()
 * reads on only after pop() has emptied the slot, and the end of the file is remembered.
 */
#include "run/replay_file.h"

#include "console/end.h"
#include "devices/platform/line_reader.h"

namespace run {

using console::InputFault;
using devices::platform::LineReader;

ReplayFile::ReplayFile(std::unique_ptr<LineReader> lines) : lines_(std::move(lines)) {}

// Defined here because the header only declares LineReader, and unique_ptr needs the whole type to
// delete it.
ReplayFile::~ReplayFile() = default;

std::unique_ptr<ReplayFile> ReplayFile::open(const std::string& path, std::string& error) {
    auto lines = LineReader::open(path, error);
    if (!lines) return nullptr;
    auto file = std::make_unique<ReplayFile>(std::move(lines));
    try {
        file->head();
    } catch (const InputFault& fault) {
        error = fault.what();
        return nullptr;
    }
    return file;
}

bool ReplayFile::read_line() {
    std::optional<std::string_view> line;
    bool ended = false;
    try {
        line = lines_->next();
        ended = lines_->ended();
    } catch (const InputFault&) {
        // A first line too long for any header is no recording: said as such.
        if (lines_->line_number() != 1 || lines_->read_failed()) throw;
        // An empty line that counts as ended fails the parser's header check, which gives the
        // wanted message.
        line = std::string_view{};
        ended = true;
    }
    try {
        if (!line) {
            parser_.finish();
            return false;
        }
        if (auto item = parser_.take(*line, ended)) next_ = item;
    } catch (const InputFault& fault) {
        throw InputFault(lines_->name() + ": " + fault.what());
    }
    return true;
}

const ReplayItem* ReplayFile::head() {
    while (!next_ && !at_end_) at_end_ = !read_line();
    return next_ ? &*next_ : nullptr;
}

}  // namespace run
