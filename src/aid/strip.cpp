/*
 * Paints the aid's lines as glyphs on a blackened strip, one text row per line, cutting whatever
 * exceeds the shape's rows or columns.
 */
#include "aid/strip.h"

#include <algorithm>
#include <string>

#include "console/font.h"
#include "console/render.h"
#include "text/cp866.h"

namespace aid {

using console::kCellHeight;
using console::kCellWidth;

void render_strip(const std::vector<Line>& lines, Shape shape, std::span<std::uint32_t> out, int pitch) {
    for (int y = 0; y < shape.lines * kCellHeight; ++y) {
        // Only the shape's own columns are cleared; when `pitch` is wider, the pixels to their
        // right stay untouched.
        const auto row = out.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
                                     static_cast<std::size_t>(shape.columns * kCellWidth));
        std::fill(row.begin(), row.end(), console::kBlackPixel);
    }
    const std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(shape.lines));
    for (std::size_t i = 0; i < shown; ++i) {
        // Code page 866 has one byte per character, so a byte's index is its column.
        const std::string bytes = text::cp866_from_utf8(lines[i].text);
        const std::uint32_t ink = console::kVgaColours[lines[i].colour & 15];
        const std::size_t width = std::min(bytes.size(), static_cast<std::size_t>(shape.columns));
        for (std::size_t c = 0; c < width; ++c) {
            std::uint32_t* at = out.data() + i * kCellHeight * static_cast<std::size_t>(pitch) + c * kCellWidth;
            console::blit_glyph(static_cast<std::uint8_t>(bytes[c]), at, pitch, ink);
        }
    }
}

}  // namespace aid
