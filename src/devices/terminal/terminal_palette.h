#pragma once
// The console's 16 colours as the terminal's colour pairs and attributes.

#include <array>

#include "devices/terminal/terminal_colours.h"

#include "devices/terminal/curses_wide.h"

namespace devices::terminal {

// Colour pairs made as they are first needed, one for each console
// foreground and background, in the colours of terminal_colours.h. The
// terminal's own palette is never changed, so there is nothing to put back.
class Palette {
public:
    // `theme`: the terminal theme's 16 colours even where the game's own
    // could be shown.
    void start(bool theme) {
        const bool colour = has_colors();
        if (colour) {
            start_color();
            // Black is then a colour of its own, not whatever the terminal's
            // background is: the game shows on black also in a light terminal.
            use_default_colors();
        }
        depth_ = choose_depth(colour, COLORS, theme);
    }

    ColourDepth depth() const { return depth_; }

    // Attributes and the colour pair for a console foreground and background.
    void choose(int fg, int bg, attr_t& attrs, int& pair) {
        attrs = A_NORMAL;
        pair = 0;
        if (bold_for_brightness(depth_, fg)) attrs |= A_BOLD;
        if (depth_ == ColourDepth::none) {
            if (bg != 0) attrs |= A_REVERSE;
            return;
        }
        pair = pair_for(fg, bg);
    }

private:
    int pair_for(int fg, int bg) {
        int& pair = pairs_[static_cast<std::size_t>((fg & 15) | (bg & 15) << 4)];
        if (pair == 0 && next_ < COLOR_PAIRS) {
            if (init_extended_pair(next_, terminal_colour(depth_, fg), terminal_colour(depth_, bg)) == OK)
                pair = next_++;
        }
        return pair;
    }

    ColourDepth depth_ = ColourDepth::none;
    std::array<int, 256> pairs_{};
    int next_ = 1;
};

}  // namespace devices::terminal
