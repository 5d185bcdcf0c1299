#pragma once
// The 8x16 glyph of every code page 866 byte; row 0 on top, bit 7 leftmost.
// The table is made at build time from a console font of the system.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace console {

using Glyph = std::array<std::uint8_t, 16>;
using GlyphTable = std::array<Glyph, 256>;

const GlyphTable& glyphs();

// Draws byte `ch`'s glyph with its top left at `at`, its rows `pitch`
// pixels apart: `ink` where the glyph has a dot and, when given, `paper`
// elsewhere (left as it was without).
template <typename Pixel>
void blit_glyph(std::uint8_t ch, Pixel* at, std::ptrdiff_t pitch, Pixel ink,
                std::optional<Pixel> paper = std::nullopt) {
    for (const std::uint8_t bits : glyphs()[ch]) {
        for (int x = 0; x < 8; ++x) {
            if (bits & (0x80 >> x)) {
                at[x] = ink;
            } else if (paper) {
                at[x] = *paper;
            }
        }
        at += pitch;
    }
}

}  // namespace console
