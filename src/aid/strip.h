#pragma once
// The reading aid's lines as pixels, in the game's own font and colours: a
// strip of kMostLines text rows, as wide as the screen, for a device that
// shows pixels (the window shows it below the picture).

#include <cstdint>
#include <span>
#include <vector>

#include "aid/reading_aid.h"
#include "console/screen.h"

namespace aid {

inline constexpr int kStripHeight = kMostLines * console::kCellHeight;

// Writes the lines into `out` (kWidth * kStripHeight pixels 0xAARRGGBB, rows
// top to bottom): each character's glyph in its line's colour on black.
void render_strip(const std::vector<Line>& lines, std::span<std::uint32_t> out);

}  // namespace aid
