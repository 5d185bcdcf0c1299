#include "devices/platform/file_identity.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace devices::platform {


namespace {

FileIdentity identity_from(const struct stat& status) {
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino),
            S_ISCHR(status.st_mode)};
}

}  // namespace

std::optional<FileIdentity> identity_of(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return identity_from(status);
}

std::optional<FileIdentity> identity_of_descriptor(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return std::nullopt;
    return identity_from(status);
}

std::string resolved_path(const std::string& path) {
    std::error_code failed;
    const auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, failed), failed);
    return failed ? path : resolved.string();
}

namespace {

std::optional<FileIdentity> identity_of_named(const NamedFile& file) {
    return file.path.empty() ? identity_of_descriptor(file.descriptor) : identity_of(file.path);
}

}  // namespace

bool same_file(const NamedFile& a, const NamedFile& b) {
    const auto first = identity_of_named(a);
    const auto second = identity_of_named(b);
    if (first && second) return *first == *second && !first->shared;
    if (a.path.empty() || b.path.empty()) return false;
    return resolved_path(a.path) == resolved_path(b.path);
}

}  // namespace devices::platform
