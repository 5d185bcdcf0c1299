#pragma once
// The console's 16 colours as the terminal's colour pairs and attributes.

#include <array>

// Last: curses defines many short macro names.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace console {

// The terminal's colour numbers of the 16 console colours 0..7: the PC's
// order (blue first) against the terminal's (red first).
constexpr std::array<short, 8> kTerminalColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr int kBright = 8;

// Colour pairs made as they are first needed, one for each console
// foreground and background. On a terminal of 16 colours or more, console
// colours 8..15 are the terminal's bright colours 8..15; with 8 colours a
// bright foreground is the base colour in bold and a bright background its
// base colour; without colours bold and reverse stand in.
class Palette {
public:
    void start() {
        colour_ = has_colors();
        if (!colour_) return;
        start_color();
        // Black is then a colour of its own, not whatever the terminal's
        // background is: the game shows on black also in a light terminal.
        use_default_colors();
        sixteen_ = COLORS >= 16;
    }

    void choose(int fg, int bg, attr_t& attrs, short& pair) {
        attrs = A_NORMAL;
        pair = 0;
        if (!colour_) {
            if (fg >= kBright) attrs |= A_BOLD;
            if (bg != 0) attrs |= A_REVERSE;
            return;
        }
        if (!sixteen_ && fg >= kBright) attrs |= A_BOLD;
        pair = pair_for(fg, bg);
    }

private:
    short terminal_colour(int c) const {
        const short base = kTerminalColour[static_cast<std::size_t>(c & 7)];
        return sixteen_ && c >= kBright ? static_cast<short>(base + kBright) : base;
    }

    short pair_for(int fg, int bg) {
        short& pair = pairs_[static_cast<std::size_t>(fg | bg << 4)];
        if (pair == 0 && next_ < COLOR_PAIRS) {
            init_pair(next_, terminal_colour(fg), terminal_colour(bg));
            pair = next_++;
        }
        return pair;
    }

    bool colour_ = false;
    bool sixteen_ = false;
    std::array<short, 256> pairs_{};
    short next_ = 1;
};

}  // namespace console
