#pragma once
// Turns the console's screen into 32-bit pixels (0xAARRGGBB) for devices
// that show pixels and for PNG dumps.

#include <array>
#include <cstdint>
#include <span>

#include "console/screen.h"

namespace console {

// The 16 standard colours.
inline constexpr std::array<std::uint32_t, 16> kVgaColours = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};
inline constexpr std::uint32_t kBlackPixel = kVgaColours[number_of(Colour::black)];

// The channels of a pixel 0xAARRGGBB.
constexpr std::uint8_t red_of(std::uint32_t argb) { return static_cast<std::uint8_t>(argb >> 16); }
constexpr std::uint8_t green_of(std::uint32_t argb) { return static_cast<std::uint8_t>(argb >> 8); }
constexpr std::uint8_t blue_of(std::uint32_t argb) { return static_cast<std::uint8_t>(argb); }

// One of the 64 EGA palette values (bits 0-2: blue, green, red at 2/3;
// bits 3-5: the same at 1/3).
std::uint32_t ega_colour(int value);

// Height of what render() writes for the screen's current mode (always
// kWidth wide): the text screen's 80x25 cells of 8x16 pixels are as high as
// the graphics screen's text rows.
inline int frame_height(const Screen& s) { return s.mode == Mode::graphics ? kHeight : kTextAreaHeight; }

// How a pixel's 32 bits hold its colour: 0xAARRGGBB, or the bytes R, G, B,
// A in memory order (a canvas's ImageData), as a little-endian 0xAABBGGRR.
enum class PixelOrder { argb, rgba_bytes };

// Writes the shown picture into `out` (kWidth * frame_height pixels, rows
// top to bottom). On the graphics screen colour 0 shows the palette value of
// the background setting and the typing cell is inverted (n shown as 15 - n).
void render(const Screen& screen, std::span<std::uint32_t> out, PixelOrder order = PixelOrder::argb);

}  // namespace console
