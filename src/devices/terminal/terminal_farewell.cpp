/*
 * Turns the cells of the text screen into UTF-8 lines on standard output, or points descriptor 1
 * at /dev/null so that later writes vanish without an error.
 */
#include "devices/terminal/terminal_farewell.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "devices/platform/say.h"
#include "text/cp866.h"

namespace devices::terminal {

using namespace console;
using namespace text;
using namespace devices::platform;

void leave_text_screen(const Screen& last) {
    if (last.mode != Mode::text) return;
    std::string out, pending;
    for (int row = 1; row <= kRows; ++row) {
        std::string line;
        for (int col = 1; col <= kColumns; ++col) line += static_cast<char>(last.text_cell(row, col).ch);
        // In a row of blanks and zero bytes nothing is found, and npos + 1 wraps to 0, so the
        // whole line is erased.
        line.erase(line.find_last_not_of(std::string_view(" \0", 2)) + 1);
        std::replace(line.begin(), line.end(), '\0', ' ');
        // Empty rows wait here until a filled one follows: with text on rows 2 and 5 only, five
        // lines go out and the rest are dropped.
        pending += utf8_from_cp866(line) + "\n";
        if (!line.empty()) {
            out += pending;
            pending.clear();
        }
    }
    if (out.empty()) return;
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        say(std::string("cannot write the last screen to the terminal: ") + std::strerror(errno));
    }
}

void discard_output() {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    dup2(null, STDOUT_FILENO);
    close(null);
}

}  // namespace devices::terminal
