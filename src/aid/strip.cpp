#include "aid/strip.h"

#include <algorithm>
#include <string>

#include "console/cp866.h"
#include "console/font.h"
#include "console/render.h"

namespace aid {

using console::kCellHeight;
using console::kCellWidth;
using console::kWidth;

namespace {

void put_glyph(std::uint8_t ch, int x0, int y0, std::uint32_t ink, std::span<std::uint32_t> out, int pitch) {
    const console::Glyph& glyph = console::glyphs()[ch];
    for (int y = 0; y < kCellHeight; ++y) {
        std::uint32_t* row = out.data() + static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(pitch) + x0;
        const std::uint8_t bits = glyph[static_cast<std::size_t>(y)];
        for (int x = 0; x < kCellWidth; ++x) {
            if (bits & (0x80 >> x)) row[x] = ink;
        }
    }
}

}  // namespace

void render_strip(const std::vector<Line>& lines, Shape shape, std::span<std::uint32_t> out, int pitch) {
    for (int y = 0; y < shape.lines * kCellHeight; ++y) {
        const auto row = out.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
                                     static_cast<std::size_t>(shape.columns * kCellWidth));
        std::fill(row.begin(), row.end(), console::kBlackPixel);
    }
    const std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(shape.lines));
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string bytes = console::cp866_from_utf8(lines[i].text);
        const std::uint32_t ink = console::kVgaColours[lines[i].colour & 15];
        const std::size_t width = std::min(bytes.size(), static_cast<std::size_t>(shape.columns));
        for (std::size_t c = 0; c < width; ++c) {
            put_glyph(static_cast<std::uint8_t>(bytes[c]), static_cast<int>(c) * kCellWidth,
                      static_cast<int>(i) * kCellHeight, ink, out, pitch);
        }
    }
}

}  // namespace aid
