#pragma once
// Lines and boxes as characters: for a cell of the graphics screen whose
// pixels hold drawn lines, the box-drawing character that reads the same,
// worked out from the screen's own pixels. Used by the terminal, which shows
// characters rather than pixels.

#include <cstdint>
#include <optional>

#include "console/screen.h"

namespace devices::terminal {

// Cell lines of the whole graphics screen: the 25 text rows, then 5 more for
// pixel rows 400 to 479, where only lines are ever drawn.
inline constexpr int kPictureRows = console::kHeight / console::kCellHeight;

struct BoxChar {
    char32_t ch = 0;          // one of ─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼
    std::uint8_t colour = 0;  // the colour most of the cell's lit pixels have
    bool operator==(const BoxChar&) const = default;
};

// The character that shows cell (row 1..30, column 1..80) of the graphics
// screen when lines were drawn into it after its last write; nothing when it
// shows the character written there (or nothing at all).
std::optional<BoxChar> box_char(const console::Screen& screen, int row, int col);

}  // namespace devices::terminal
