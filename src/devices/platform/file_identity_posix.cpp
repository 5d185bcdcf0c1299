// Which file a name or descriptor is, on POSIX: its device and inode.
#include "devices/platform/file_identity.h"

#include <sys/stat.h>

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

}  // namespace devices::platform
