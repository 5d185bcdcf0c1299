/*
 * Tells whether two of the run's names mean one file, by file identity where both exist and by
 * resolved path otherwise.
 */
#include "devices/platform/file_identity.h"

#include <filesystem>
#include <system_error>

namespace devices::platform {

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
    // Equal identities settle it, except that a shared one, such as a terminal, never counts as a
    // match.
    if (first && second) return *first == *second && !first->shared;
    // A standard stream has no path to compare.
    if (a.path.empty() || b.path.empty()) return false;
    return resolved_path(a.path) == resolved_path(b.path);
}

}  // namespace devices::platform
