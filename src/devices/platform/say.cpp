#include "devices/platform/say.h"

#include <cstdio>

namespace console {

void say(const std::string& message) { std::fprintf(stderr, "bulls-cows: %s\n", message.c_str()); }

}  // namespace console
