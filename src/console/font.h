#pragma once
// The 8x16 glyph of every code page 866 byte; row 0 on top, bit 7 leftmost.
// The table is made at build time from a console font of the system.

#include <array>
#include <cstdint>

namespace console {

using Glyph = std::array<std::uint8_t, 16>;
using GlyphTable = std::array<Glyph, 256>;

const GlyphTable& glyphs();

}  // namespace console
