#pragma once
// The reading aid's lines as pixels, in the game's own font and colours: a
// strip of text rows for a device that shows pixels (the window shows it
// below the picture, kMostLines rows as wide as the screen, or beside it).

#include <cstdint>
#include <span>
#include <vector>

#include "aid/reading_aid.h"
#include "console/screen.h"

namespace aid {

inline constexpr int kStripHeight = kMostLines * console::kCellHeight;

// Writes the lines into `out` (pixels 0xAARRGGBB, rows top to bottom,
// `pitch` pixels apart; `shape` cells of 8 x 16 from its start): each
// character's glyph in its line's colour on black.
void render_strip(const std::vector<Line>& lines, Shape shape, std::span<std::uint32_t> out,
                  int pitch = console::kWidth);

}  // namespace aid
