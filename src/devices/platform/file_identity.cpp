#include "devices/platform/file_identity.h"

#include <filesystem>
#include <system_error>

namespace devices::platform {

std::string resolved_path(const std::string& path) {
    std::error_code failed;
    const auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, failed), failed);
    return failed ? path : resolved.string();
}

}  // namespace devices::platform
