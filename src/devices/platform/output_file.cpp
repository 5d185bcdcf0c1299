#include "devices/platform/output_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "devices/platform/system.h"

namespace devices::platform {


namespace {
// errno is not set by every C library failure (a full buffer, say): EIO then.
int last_error() { return errno != 0 ? errno : EIO; }
}  // namespace

// Only a file made here is removed when writing it fails; one that was
// there before is emptied instead.
OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    errno = 0;
    file_ = open_for_writing(path_, created_);
    if (!file_) fail(last_error());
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
    if (created_) remove_file(path_);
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
