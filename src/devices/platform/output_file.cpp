#include "devices/platform/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "devices/platform/system.h"

namespace devices::platform {

namespace {
// errno is not set by every C library failure (a full buffer, say): EIO then.
int last_error() { return errno != 0 ? errno : EIO; }
}  // namespace

// Only a file made here is removed when writing it fails; one that was
// there before is emptied instead (or, new_only, refused).
OutputFile::OutputFile(std::string path, Opening opening) : path_(std::move(path)) {
    errno = 0;
    std::optional<std::string> unfit;
    file_ = open_for_writing(path_, opening == Opening::replace, created_, unfit);
    if (unfit) unfit_ = *unfit;
    if (!file_) fail(last_error());
}

OutputFile::~OutputFile() {
    if (file_ && owned_) std::fclose(file_);
}

void OutputFile::fail(int reason) {
    if (reason_ == 0) reason_ = reason;
}

void OutputFile::write(std::string_view bytes) {
    if (!ok() || !file_) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(last_error());
}

void OutputFile::flush() {
    if (!ok() || !file_) return;
    errno = 0;
    if (std::fflush(file_) != 0) fail(last_error());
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

std::string OutputFile::reason() const { return unfit_.empty() ? std::strerror(reason_) : unfit_; }

namespace {

namespace fs = std::filesystem;

// Where a file of a set goes: straight to its place, or first beside it.
struct Placing {
    std::string path;    // as the user named it, for the messages
    std::string place;   // where it goes: a link followed
    std::string beside;  // the name it is written under first; empty: straight
};

Placing placing_of(const std::string& path) {
    std::error_code failed;
    Placing placing{path, path, {}};
    if (fs::is_symlink(path, failed)) {
        const auto target = fs::weakly_canonical(path, failed);
        if (!failed) placing.place = target.string();
    }
    const auto status = fs::status(placing.place, failed);
    if (fs::exists(status) && !fs::is_regular_file(status)) return placing;  // a device or a folder: straight
    const fs::path place(placing.place);
    std::string beside = ".";  // appended, not "." + name: GCC 12 warns of an overlap there that is none
    beside.append(place.filename().string()).append(".part");
    placing.beside = (place.parent_path() / beside).string();
    return placing;
}

// Writes `bytes` at `path` (made new when `opening` asks), to its close.
bool write_to(const std::string& path, std::string_view bytes, OutputFile::Opening opening, std::string& reason) {
    OutputFile file(path, opening);
    file.write(bytes);
    if (file.close()) return true;
    reason = file.reason();
    file.discard();
    return false;
}

// Makes a file of its own beside the place: NAME.part, NAME.part1, ... (another run may write one at the same time).
bool write_beside(Placing& placing, std::string_view bytes, std::string& reason) {
    constexpr int kTries = 100;  // the last suffix fits kBesideNameExtra
    const std::string stem = placing.beside;
    for (int n = 0; n < kTries; ++n) {
        placing.beside = n == 0 ? stem : stem + std::to_string(n);
        if (write_to(placing.beside, bytes, OutputFile::Opening::new_only, reason)) return true;
        if (reason != std::strerror(EEXIST)) return false;
    }
    return false;
}

}  // namespace

bool write_whole_files(std::span<const WholeFile> files, std::string& error) {
    std::vector<Placing> written;
    const auto undo = [&](const std::string& path, const std::string& reason) {
        for (const Placing& p : written) {
            if (!p.beside.empty()) ::unlink(p.beside.c_str());
        }
        error = cannot_write(path, reason);
        return false;
    };
    // Those written beside first, then the devices: nothing reaches a device while a file may still fail.
    for (const bool straight : {false, true}) {
        for (const WholeFile& file : files) {
            Placing placing = placing_of(file.path);
            if (placing.beside.empty() != straight) continue;
            std::string reason;
            const bool ok = straight ? write_to(placing.place, file.bytes, OutputFile::Opening::replace, reason)
                                     : write_beside(placing, file.bytes, reason);
            if (!ok) return undo(file.path, reason);
            written.push_back(std::move(placing));
        }
    }
    for (const Placing& p : written) {
        if (p.beside.empty()) continue;
        std::error_code failed;
        fs::rename(p.beside, p.place, failed);
        if (failed) return undo(p.path, failed.message());
    }
    return true;
}

bool write_whole_file(const std::string& path, std::string_view bytes, std::string& error) {
    const WholeFile file{path, bytes};
    return write_whole_files({&file, 1}, error);
}

}  // namespace devices::platform
