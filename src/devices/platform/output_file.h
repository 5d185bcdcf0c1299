#pragma once
// Files the program writes (dumps, tone logs, transcripts, recordings),
// checked through to their close: the first failed write, flush or close is
// kept with its reason, so that the run can say it in one line.

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

namespace devices::platform {

class OutputFile {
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

    // Each returns false once anything failed; what follows a failure is not written.
    bool write(std::string_view bytes);
    bool flush();
    // Flushes and closes the file (a stream given open is only flushed).
    bool close();

    // Closes the file, and removes it when this run made it: a failed write
    // leaves no file cut short. A file that was there before, or a link, stays.
    void discard();

    bool ok() const { return reason_ == 0; }
    // "cannot write PATH: REASON" for the first failure.
    std::string error() const { return "cannot write " + path_ + ": " + reason(); }
    // REASON alone.
    std::string reason() const;
    // A stream that writes through this file; it goes bad with the file.
    std::ostream& stream() { return stream_; }
    // Keeps `reason` (an errno value) unless a failure is kept already.
    void fail(int reason);

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(OutputFile& file) : file_(file) {}

    protected:
        int_type overflow(int_type ch) override;
        std::streamsize xsputn(const char* bytes, std::streamsize count) override;
        int sync() override { return file_.flush() ? 0 : -1; }

    private:
        OutputFile& file_;
    };

    std::string path_;
    std::FILE* file_ = nullptr;
    bool owned_ = true;     // opened here, closed here
    bool created_ = false;  // made here: it was not there before
    int reason_ = 0;
    std::string unfit_;  // the reason for a place that takes no output
    Buffer buffer_{*this};
    std::ostream stream_{&buffer_};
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
