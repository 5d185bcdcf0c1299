#include "devices/platform/environment.h"

#include <cstdlib>

namespace console {

bool environment_has(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace console
