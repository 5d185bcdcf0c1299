/*
 * Asks getenv and tests only the first byte, so a lone space counts as set.
 */
#include "devices/platform/environment.h"

#include <cstdlib>

namespace devices::platform {

bool environment_has(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace devices::platform
