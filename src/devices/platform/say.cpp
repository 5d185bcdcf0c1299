#include "devices/platform/say.h"

#include <cstdio>

#include "devices/platform/system.h"
#include "text/printable.h"

namespace devices::platform {

// Messages name what the user gave (files, options): their control
// characters are written out, never sent to the terminal.
void say(const std::string& message) {
    const std::string line = "bulls-cows: " + text::printable(message);
    std::fprintf(stderr, "%s\n", line.c_str());
    show_where_unseen(line);
}

}  // namespace devices::platform
