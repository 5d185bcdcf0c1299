/*
 * Picks a terminfo entry from the environment by loading candidates and reading their colour
 * counts; an empty result leaves the choice to $TERM.
 */
#include "devices/terminal/terminal_description.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "devices/terminal/curses_wide.h"
#include <term.h>

namespace devices::terminal {

namespace {

constexpr int kDirectColours = 1 << 24;

bool takes_24_bit_colour() {
    const char* colorterm = std::getenv("COLORTERM");
    return colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

// Whether the description `name` exists and has direct colour; loads it
// without writing anything to the terminal.
bool has_direct_colour(const std::string& name) {
    int found = 0;
    // Given a place for the error code, setupterm returns on a missing entry instead of printing a
    // message and exiting.
    if (setupterm(name.c_str(), STDOUT_FILENO, &found) != OK) return false;
    const bool direct = tigetnum("colors") >= kDirectColours;
    // Frees the entry setupterm just loaded, since only its colour count is needed.
    del_curterm(cur_term);
    return direct;
}

}  // namespace

std::string terminal_description(bool theme_colours) {
    const char* term = std::getenv("TERM");
    if (theme_colours || term == nullptr || *term == '\0' || !takes_24_bit_colour()) return {};
    if (has_direct_colour(term)) return {};
    std::string base = term;
    // At most one suffix is cut; a name without one stays whole, so xterm also leads to
    // xterm-direct.
    for (const std::string_view suffix : {"-256color", "-88color", "-16color", "-color"}) {
        if (base.ends_with(suffix)) {
            base.erase(base.size() - suffix.size());
            break;
        }
    }
    const std::string direct = base + "-direct";
    return has_direct_colour(direct) ? direct : std::string{};
}

}  // namespace devices::terminal
