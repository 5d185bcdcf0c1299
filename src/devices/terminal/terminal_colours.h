#pragma once
// Which of the terminal's colours shows each of the console's 16, for each
// way a terminal takes colours. The game's own (VGA) colours where the
// terminal can show them whatever its theme: as 24-bit values, or as the
// nearest entries of the 256-colour palette's cube and grey ramp (16..255,
// which themes leave alone); otherwise the theme's own 16 or 8 colours.

#include <array>
#include <cstdint>

#include "console/render.h"

namespace devices::terminal {

enum class ColourDepth {
    none,     // no colours: bold and reverse stand in
    eight,    // the theme's 8 colours; a bright foreground is its base colour in bold
    sixteen,  // the theme's 16 colours
    cube,     // the fixed entries 16..255 of a 256-colour palette
    direct,   // 24-bit colour values 0xRRGGBB
};

namespace colour_table {

// The first 256-colour palette entries that no theme changes, and the
// levels of the 6 x 6 x 6 cube's channels and the grey ramp's.
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;
constexpr int kPaletteSize = 256;
constexpr int cube_level(int step) { return step == 0 ? 0 : 55 + 40 * step; }
constexpr int grey_level(int step) { return 8 + 10 * step; }

constexpr std::uint32_t palette_entry(int index) {
    if (index >= kGreyStart) {
        const auto g = static_cast<std::uint32_t>(grey_level(index - kGreyStart));
        return g << 16 | g << 8 | g;
    }
    const int i = index - kCubeStart;
    return static_cast<std::uint32_t>(cube_level(i / 36)) << 16 |
           static_cast<std::uint32_t>(cube_level(i / 6 % 6)) << 8 | static_cast<std::uint32_t>(cube_level(i % 6));
}

constexpr int distance(std::uint32_t a, std::uint32_t b) {
    const int r = console::red_of(a) - console::red_of(b), g = console::green_of(a) - console::green_of(b),
              bl = console::blue_of(a) - console::blue_of(b);
    return r * r + g * g + bl * bl;
}

// The fixed palette entry nearest to a colour (the first of equals).
constexpr int nearest_entry(std::uint32_t argb) {
    int best = kCubeStart;
    for (int i = kCubeStart + 1; i < kPaletteSize; ++i) {
        if (distance(argb, palette_entry(i)) < distance(argb, palette_entry(best))) best = i;
    }
    return best;
}

// Direct-colour terminal descriptions keep the values 0..7 for the theme's
// own 8 colours: black goes as the nearest value beyond them, 1/1/1.
constexpr int kFirstDirectValue = 8;
constexpr int kNearBlack = 0x010101;
constexpr int direct_value(std::uint32_t argb) {
    const int rgb = static_cast<int>(argb & 0xFFFFFF);
    return rgb < kFirstDirectValue ? kNearBlack : rgb;
}

// The theme's colour numbers for the console colours 0..7: the PC's order
// (blue first) against the terminal's (red first).
constexpr std::array<int, 8> kThemeOrder = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBright = 8;

template <typename F>
constexpr std::array<int, 16> for_each_colour(F f) {
    std::array<int, 16> out{};
    for (int c = 0; c < 16; ++c) out[static_cast<std::size_t>(c)] = f(c);
    return out;
}

}  // namespace colour_table

// The terminal's colour number for each console colour, by depth.
inline constexpr std::array<int, 16> kDirectColours = colour_table::for_each_colour(
    [](int c) { return colour_table::direct_value(console::kVgaColours[static_cast<std::size_t>(c)]); });
inline constexpr std::array<int, 16> kCubeColours = colour_table::for_each_colour(
    [](int c) { return colour_table::nearest_entry(console::kVgaColours[static_cast<std::size_t>(c)]); });
inline constexpr std::array<int, 16> kSixteenColours = colour_table::for_each_colour([](int c) {
    return colour_table::kThemeOrder[static_cast<std::size_t>(c & 7)] +
           (c >= colour_table::kBright ? colour_table::kBright : 0);
});
inline constexpr std::array<int, 16> kEightColours =
    colour_table::for_each_colour([](int c) { return colour_table::kThemeOrder[static_cast<std::size_t>(c & 7)]; });

// The terminal's colour number of console colour `c` (0..15); 0 without colours.
constexpr int terminal_colour(ColourDepth depth, int c) {
    const auto i = static_cast<std::size_t>(c & 15);
    switch (depth) {
        case ColourDepth::direct: return kDirectColours[i];
        case ColourDepth::cube: return kCubeColours[i];
        case ColourDepth::sixteen: return kSixteenColours[i];
        case ColourDepth::eight: return kEightColours[i];
        case ColourDepth::none: break;
    }
    return 0;
}

// With only 8 colours, a bright foreground shows as its base colour in bold.
constexpr bool bold_for_brightness(ColourDepth depth, int fg) {
    return (depth == ColourDepth::eight || depth == ColourDepth::none) && fg >= colour_table::kBright;
}

// The depth to use for a terminal of `colours` colours (ncurses' COLORS),
// with the game's own colours wanted or the theme's (`theme`).
constexpr ColourDepth choose_depth(bool has_colours, long colours, bool theme) {
    constexpr long kDirect = 1L << 24;
    if (!has_colours) return ColourDepth::none;
    if (!theme && colours >= kDirect) return ColourDepth::direct;
    if (!theme && colours >= colour_table::kPaletteSize && colours < kDirect) return ColourDepth::cube;
    // A direct-colour description has the theme's colours only at 0..7.
    if (colours >= 16 && colours < kDirect) return ColourDepth::sixteen;
    return ColourDepth::eight;
}

}  // namespace devices::terminal
