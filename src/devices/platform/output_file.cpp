#include "devices/platform/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace devices::platform {


namespace {
// errno is not set by every C library failure (a full buffer, say): EIO then.
int last_error() { return errno != 0 ? errno : EIO; }
}  // namespace

// Opened with O_EXCL first, to know whether the file is made here: only a
// file made here is removed when writing it fails. One that was there (or a
// link the user made, followed as fopen follows it) is emptied instead.
OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    constexpr mode_t kMode = 0666;  // less the umask, as fopen makes files
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kMode);
    created_ = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kMode);
    if (fd < 0) {
        fail(last_error());
        return;
    }
    errno = 0;
    file_ = fdopen(fd, "wb");
    if (!file_) {
        fail(last_error());
        ::close(fd);
        discard();
    }
}

OutputFile::~OutputFile() {
    if (file_ && owned_) std::fclose(file_);
}

void OutputFile::fail(int reason) {
    if (reason_ == 0) reason_ = reason;
    stream_.setstate(std::ios::badbit);
}

bool OutputFile::write(std::string_view bytes) {
    if (!ok() || !file_) return false;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(last_error());
    return ok();
}

bool OutputFile::flush() {
    if (!ok() || !file_) return false;
    errno = 0;
    if (std::fflush(file_) != 0) fail(last_error());
    return ok();
}

bool OutputFile::close() {
    if (file_ && !owned_) {
        flush();
    } else if (file_) {
        std::FILE* file = std::exchange(file_, nullptr);
        errno = 0;
        if (std::fclose(file) != 0) fail(last_error());
    }
    return ok();
}

void OutputFile::discard() {
    if (file_ && owned_) std::fclose(std::exchange(file_, nullptr));
    if (created_) ::unlink(path_.c_str());
    created_ = false;
}

std::string OutputFile::error() const { return "cannot write " + path_ + ": " + std::strerror(reason_); }

OutputFile::Buffer::int_type OutputFile::Buffer::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    return file_.write({&c, 1}) ? ch : traits_type::eof();
}

std::streamsize OutputFile::Buffer::xsputn(const char* bytes, std::streamsize count) {
    return file_.write({bytes, static_cast<std::size_t>(count)}) ? count : 0;
}

bool write_whole_file(const std::string& path, std::string_view bytes, std::string& error) {
    OutputFile file(path);
    if (file.write(bytes) && file.close()) return true;
    error = file.error();
    file.discard();
    return false;
}

}  // namespace devices::platform
