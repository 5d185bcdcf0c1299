/*
 * Repaints the whole frame from the Screen on each call, by the graphics or the text path as its
 * mode says. Both paths first build a 16-entry colour table in the requested pixel order, then
 * look colour numbers up in it. The caller sizes `out` for the mode: 640x480 pixels for graphics,
 * 640x400 for text.
 */
#include "console/render.h"

#include "console/font.h"

namespace console {

std::uint32_t ega_colour(int value) {
    const auto channel = [value](int high_bit, int low_bit) {
        return static_cast<std::uint32_t>(((value >> high_bit) & 1) * 0xAA + ((value >> low_bit) & 1) * 0x55);
    };
    // Value 20 has bits 2 and 4 set: red gets 0xAA, green 0x55, giving 0xFFAA5500, the table's
    // brown.
    return 0xFF000000u | channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

namespace {

using Colours = std::array<std::uint32_t, 16>;

// 0xAARRGGBB as the bytes R, G, B, A.
constexpr std::uint32_t rgba_bytes(std::uint32_t argb) {
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

// The 16 colours in the order asked: converted once here, not pixel by pixel.
Colours in_order(Colours colours, PixelOrder order) {
    if (order == PixelOrder::rgba_bytes) {
        for (auto& c : colours) c = rgba_bytes(c);
    }
    return colours;
}

void render_graphics(const Screen& s, std::span<std::uint32_t> out, PixelOrder order) {
    Colours colours = kVgaColours;
    // Replaced before the order conversion, so the palette colour is converted with the rest.
    colours[0] = ega_colour(s.palette0);
    colours = in_order(colours, order);
    for (std::size_t i = 0; i < s.pixels.size(); ++i) out[i] = colours[s.pixels[i]];
    if (s.typing_cell) {
        const int x0 = (s.typing_cell->col - 1) * kCellWidth, y0 = (s.typing_cell->row - 1) * kCellHeight;
        for (int y = y0; y < y0 + kCellHeight; ++y) {
            for (int x = x0; x < x0 + kCellWidth; ++x) {
                out[static_cast<std::size_t>(y) * kWidth + x] = colours[inverted(s.pixel(x, y))];
            }
        }
    }
}

void render_text(const Screen& s, std::span<std::uint32_t> out, PixelOrder order) {
    const Colours colours = in_order(kVgaColours, order);
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const TextCell& cell = s.text_cell(row, col);
            std::uint32_t* at =
                &out[static_cast<std::size_t>((row - 1) * kCellHeight) * kWidth + (col - 1) * kCellWidth];
            // Giving a paper colour makes the glyph overwrite its whole cell, so no earlier frame
            // shows through; the masks keep both indexes below 16.
            blit_glyph<std::uint32_t>(cell.ch, at, kWidth, colours[cell.fg & 15], colours[cell.bg & 15]);
        }
    }
}

}  // namespace

void render(const Screen& screen, std::span<std::uint32_t> out, PixelOrder order) {
    if (screen.mode == Mode::graphics) {
        render_graphics(screen, out, order);
    } else {
        render_text(screen, out, order);
    }
}

}  // namespace console
