/*
 * Startup checks that keep no state of their own; can_place_cursor() reads the terminfo entry, so
 * curses must have opened the terminal first.
 */
#include "devices/terminal/terminal_opening.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "devices/terminal/curses_wide.h"
#include <term.h>

namespace devices::terminal {


std::string streams_not_a_terminal() {
    const bool in = isatty(STDIN_FILENO) == 1, out = isatty(STDOUT_FILENO) == 1;
    if (in && out) return {};
    if (!in && !out) return "standard input and output are not a terminal";
    return in ? "standard output is not a terminal" : "standard input is not a terminal";
}

void use_utf8_characters() {
    std::setlocale(LC_CTYPE, "");
    // Asks about the locale just set, so the order matters.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string term_name() {
    const char* term = std::getenv("TERM");
    return term && *term ? term : "unset";
}

bool can_place_cursor() {
    const char* cup = tigetstr("cup");
    // tigetstr() gives null for an absent capability, -1 for a name that is no string capability.
    return cup != nullptr && cup != reinterpret_cast<const char*>(-1);
}

}  // namespace devices::terminal
