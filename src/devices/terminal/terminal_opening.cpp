/*
 * Checks the streams, the locale and the terminal description; the checks that return a reason
 * return an empty string when all is well. use_locale_characters() sets LC_CTYPE for the whole
 * process, and locale_has() answers for whatever is set at the time of the call.
 * can_place_cursor() needs a terminal description already loaded.
 */
#include "devices/terminal/terminal_opening.h"

#include <langinfo.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "devices/terminal/curses_wide.h"
#include <term.h>

namespace devices::terminal {

std::string streams_not_a_terminal() {
    const bool in = isatty(STDIN_FILENO) == 1, out = isatty(STDOUT_FILENO) == 1;
    if (in && out) return {};
    if (!in && !out) return "standard input and output are not a terminal";
    return in ? "standard output is not a terminal" : "standard input is not a terminal";
}

bool locale_has(wchar_t c) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, c, &state) != static_cast<std::size_t>(-1);
}

std::string use_locale_characters() {
    std::setlocale(LC_CTYPE, "");
    const std::string charset = nl_langinfo(CODESET);
    // The C locale's ASCII is no choice of a character set.
    if (charset == "UTF-8" || charset == "ANSI_X3.4-1968") {
        if (charset != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
        return {};
    }
    // One missing letter is enough to refuse: KOI8-R passes, ISO-8859-1 fails at the first.
    for (wchar_t c = L'\u0410'; c <= L'\u044F'; ++c) {  // А..я
        if (!locale_has(c)) {
            return "the locale's character set (" + charset +
                   ") has no Cyrillic letters for the game: play in a UTF-8 locale (LC_ALL=C.UTF-8)";
        }
    }
    return {};
}

std::string term_name() {
    const char* term = std::getenv("TERM");
    return term && *term ? term : "unset";
}

bool can_place_cursor() {
    const char* cup = tigetstr("cup");
    // tigetstr() gives null for a capability the description lacks and -1 for a name that is no
    // string capability.
    return cup != nullptr && cup != reinterpret_cast<const char*>(-1);
}

}  // namespace devices::terminal
