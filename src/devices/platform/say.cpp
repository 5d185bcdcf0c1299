#include "devices/platform/say.h"

#include <cstdio>

#include "console/printable.h"

namespace devices::platform {

using namespace console;

// Messages name what the user gave (files, options): their control
// characters are written out, never sent to the terminal.
void say(const std::string& message) { std::fprintf(stderr, "bulls-cows: %s\n", printable(message).c_str()); }

}  // namespace devices::platform
