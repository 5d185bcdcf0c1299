#pragma once
// What the terminal shows of a screen: one character and its console colours
// for each cell, the text rows and, below them, five lines for the graphics
// screen's pixel rows 400..479.

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/screen.h"
#include "devices/terminal/box_chars.h"

namespace devices::terminal {

// What one terminal cell shows: a character and console colours.
struct ShownCell {
    wchar_t ch = 0;  // 0 only for a cell not known to be on the terminal
    std::uint8_t fg = console::number_of(console::Colour::light_grey);
    std::uint8_t bg = console::number_of(console::Colour::black);
    bool operator==(const ShownCell&) const = default;
};

inline constexpr ShownCell kBlank{L' ', console::number_of(console::Colour::light_grey),
                                  console::number_of(console::Colour::black)};
inline constexpr ShownCell kUnknown{0, 0, 0};
using Picture = std::array<ShownCell, static_cast<std::size_t>(console::kColumns) * kPictureRows>;
using Glyphs = std::array<wchar_t, 256>;

inline std::size_t picture_index(int row, int col) {
    return static_cast<std::size_t>(row - 1) * console::kColumns + static_cast<std::size_t>(col - 1);
}

// The character shown for each code page 866 byte. A character the terminal
// would not show one column wide becomes '?', so that no row shifts.
Glyphs make_glyphs();

// The graphics screen: each text cell's character, or the box character of
// the lines drawn into it, and five lines more for pixel rows 400..479. The
// typing cell is inverted, colour n shown as 15 - n. The background setting
// (palette0) is not shown: the game always leaves it black.
void picture_graphics(const console::Screen& s, const Glyphs& glyphs, Picture& out);
void picture_text(const console::Screen& s, const Glyphs& glyphs, Picture& out);

// Whether two screens look the same on the terminal (see terminal_picture.cpp).
bool same_look(const console::Screen& a, const console::Screen& b);

}  // namespace devices::terminal
