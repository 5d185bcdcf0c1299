/*
 * Shows a note outside the grid, through terminfo's status line strings or xterm title sequences.
 * The constructor chooses the way once, preferring the status line. After that show() writes
 * changed text and remove() undoes it, with used_ pairing each saved title with one restore.
 */
#include "devices/terminal/terminal_title.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "devices/terminal/terminal_opening.h"
#include "devices/terminal/curses_wide.h"

#include <term.h>

namespace devices::terminal {

namespace {

// Terminals that take xterm's title sequence (OSC 2) and keep a stack of
// titles (XTWINOPS 22 and 23), though their descriptions name no status line.
constexpr std::array<std::string_view, 4> kTitleTerminals = {"xterm", "rxvt", "alacritty", "foot"};
constexpr const char* kTitleStart = "\033]2;";
constexpr const char* kTitleEnd = "\007";
constexpr const char* kSaveTitle = "\033[22;2t";
constexpr const char* kRestoreTitle = "\033[23;2t";

const char* capability(const char* name) {
    char* s = tigetstr(name);
    // tigetstr() gives null for an absent string and -1 for a name that is no string capability.
    return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

}  // namespace

TitleNote::TitleNote() {
    if (tigetflag("hs") > 0 && capability("tsl") && capability("fsl")) {
        way_ = Way::status_line;
        return;
    }
    const std::string term = term_name();
    for (const std::string_view name : kTitleTerminals) {
        // A prefix is enough: "xterm-256color" matches "xterm".
        if (term.starts_with(name)) way_ = Way::title;
    }
}

void TitleNote::show(const std::string& text) {
    if (way_ == Way::none || text == shown_) return;
    if (way_ == Way::status_line) {
        putp(tiparm(capability("tsl"), 0));
        putp(text.c_str());
        putp(capability("fsl"));
    } else {
        // Saved before the first title only: saving again would push the note itself, and the
        // single restore would bring that back.
        if (!used_) putp(kSaveTitle);
        putp(kTitleStart);
        putp(text.c_str());
        putp(kTitleEnd);
    }
    std::fflush(stdout);  // putp() writes through stdio
    used_ = true;
    shown_ = text;
}

void TitleNote::remove() {
    if (!used_) return;
    if (way_ == Way::status_line) {
        if (const char* dsl = capability("dsl")) putp(dsl);
    } else {
        putp(kRestoreTitle);
    }
    std::fflush(stdout);
    used_ = false;
    // Forgotten so that the same text can be shown again after removal.
    shown_.clear();
}

}  // namespace devices::terminal
