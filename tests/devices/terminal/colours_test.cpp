// The terminal colour that shows each console colour, in each way a
// terminal takes colours; and which way is chosen for which terminal.

#include <gtest/gtest.h>

#include <array>

#include "devices/terminal/terminal_colours.h"

namespace {

using devices::terminal::ColourDepth;

// Written out from the VGA values: 0 black, 1 blue 0/0/170, 2 green,
// 3 cyan, 4 red, 5 magenta, 6 brown 170/85/0, 7 light grey 170/170/170,
// 8 dark grey 85/85/85, 9..14 their light forms, 15 white.
constexpr std::array<int, 16> kExpectedDirect = {0x010101, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// The nearest entries of the cube (levels 0, 95, 135, 175, 215, 255) and
// the grey ramp (8, 18, ..., 238): 170 is cube level 175, 85 is 95; the
// greys are nearer on the ramp (168 at 248, 88 at 240).
constexpr std::array<int, 16> kExpectedCube = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
// The theme's colours: ANSI order (red 1, green 2, yellow 3, blue 4), the
// bright ones 8 higher.
constexpr std::array<int, 16> kExpectedSixteen = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

TEST(TerminalColours, EachConsoleColourInEachDepth) {
    for (int c = 0; c < 16; ++c) {
        const auto i = static_cast<std::size_t>(c);
        EXPECT_EQ(devices::terminal::terminal_colour(ColourDepth::direct, c), kExpectedDirect[i]) << "colour " << c;
        EXPECT_EQ(devices::terminal::terminal_colour(ColourDepth::cube, c), kExpectedCube[i]) << "colour " << c;
        EXPECT_EQ(devices::terminal::terminal_colour(ColourDepth::sixteen, c), kExpectedSixteen[i]) << "colour " << c;
        EXPECT_EQ(devices::terminal::terminal_colour(ColourDepth::eight, c), kExpectedSixteen[i] & 7) << "colour " << c;
        EXPECT_EQ(devices::terminal::bold_for_brightness(ColourDepth::eight, c), c >= 8) << "colour " << c;
        EXPECT_FALSE(devices::terminal::bold_for_brightness(ColourDepth::cube, c)) << "colour " << c;
    }
}

TEST(TerminalColours, DepthForEachTerminal) {
    struct Case {
        bool has_colours;
        long colours;
        bool theme;
        ColourDepth depth;
    };
    constexpr long kDirect = 1L << 24;
    const Case cases[] = {
        {false, 0, false, ColourDepth::none},
        {true, 8, false, ColourDepth::eight},
        {true, 16, false, ColourDepth::sixteen},
        {true, 88, false, ColourDepth::sixteen},
        {true, 256, false, ColourDepth::cube},
        {true, kDirect, false, ColourDepth::direct},
        {true, 256, true, ColourDepth::sixteen},
        {true, 8, true, ColourDepth::eight},
        // a direct-colour description has the theme's colours only at 0..7
        {true, kDirect, true, ColourDepth::eight},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(devices::terminal::choose_depth(c.has_colours, c.colours, c.theme), c.depth)
            << c.colours << " colours, theme " << c.theme;
    }
}

}  // namespace
