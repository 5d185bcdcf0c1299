#pragma once
// Files the program writes (dumps, tone logs, transcripts, recordings),
// checked through to their close: the first failed write, flush or close is
// kept with its reason, so that the run can say it in one line. A file is a
// TextOut, which the transcript and the recorder write into.

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "text/text_out.h"

namespace devices::platform {

// The one line said of a file that could not be written: "cannot write PATH: REASON".
inline std::string cannot_write(std::string_view path, std::string_view reason) {
    return std::string("cannot write ").append(path).append(": ").append(reason);
}

class OutputFile final : public text::TextOut {
public:
    enum class Opening {
        replace,   // a file that is there is emptied
        new_only,  // a file that is there is a failure (EEXIST)
    };
    // Opens `path` for writing, emptied; a named pipe or a socket is refused (system.h's unfit_output).
    explicit OutputFile(std::string path, Opening opening = Opening::replace);
    // Writes into `stream` (standard error, say), which stays open; `name` is for the messages.
    OutputFile(std::FILE* stream, std::string name) : path_(std::move(name)), file_(stream), owned_(false) {}
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // What follows a failure is not written; ok() says whether any came.
    void write(std::string_view bytes) override;
    void flush() override;
    // Flushes and closes the file (a stream given open is only flushed);
    // false once anything failed.
    bool close();

    // Closes the file, and removes it when this run made it: a failed write
    // leaves no file cut short. A file that was there before, or a link, stays.
    void discard();

    bool ok() const { return reason_ == 0; }
    // cannot_write() of the first failure.
    std::string error() const { return cannot_write(path_, reason()); }
    // REASON alone.
    std::string reason() const;

private:
    // Keeps `reason` (an errno value) unless a failure is kept already.
    void fail(int reason);

    std::string path_;
    std::FILE* file_ = nullptr;
    bool owned_ = true;     // opened here, closed here
    bool created_ = false;  // made here: it was not there before
    int reason_ = 0;
    std::string unfit_;  // the reason for a place that takes no output
};

// How many bytes longer than its place's name the name a file is written
// under first may be: ".NAME.part99".
inline constexpr std::size_t kBesideNameExtra = std::string_view("..part99").size();

struct WholeFile {
    std::string path;
    std::string_view bytes;
};

// Writes each of `files` whole, or none of them: each is written beside its
// place under a name of its own and all are renamed into place once every
// one is written, so that a full disk leaves the places as they were. A
// place that is a link is written where the link leads; one that is a
// device (/dev/null) is written straight. On a failure says it in `error`.
bool write_whole_files(std::span<const WholeFile> files, std::string& error);
bool write_whole_file(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace devices::platform
