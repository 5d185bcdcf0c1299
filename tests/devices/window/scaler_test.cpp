// Where the picture stands in windows of every shape, and what the CPU
// scaler writes there: no SDL, no display.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console/screen.h"
#include "devices/window/window_scaler.h"

namespace {

using devices::window::Placement;
using devices::window::PixelRect;

struct PlacementCase {
    int w, h, frame_height, full_height;
    Placement want;
};

TEST(WindowPlacement, LargestWholeScaleCentred) {
    const PlacementCase cases[] = {
        // The graphics screen at its own size, and at twice it.
        {640, 480, 480, 480, {1, {0, 0, 640, 480}}},
        {1280, 960, 480, 480, {2, {0, 0, 1280, 960}}},
        // One pixel short of scale 2 either way: scale 1, centred.
        {1279, 960, 480, 480, {1, {319, 240, 640, 480}}},
        {1280, 959, 480, 480, {1, {320, 239, 640, 480}}},
        // A wide fullscreen display: the height decides, the sides are border.
        {1920, 1080, 480, 480, {2, {320, 60, 1280, 960}}},
        // The text screen's 400 rows in the middle of the 480.
        {640, 480, 400, 480, {1, {0, 40, 640, 400}}},
        {1920, 1440, 400, 480, {3, {0, 120, 1920, 1200}}},
        // With the reading aid's strip the frame is the whole height.
        {640, 600, 600, 600, {1, {0, 0, 640, 600}}},
        {2560, 1440, 600, 600, {2, {640, 120, 1280, 1200}}},
        // Smaller than the picture: scale 1, its middle shown (negative offsets).
        {320, 240, 480, 480, {1, {-160, -120, 640, 480}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", frame " << c.frame_height << " of "
                                        << c.full_height);
        EXPECT_EQ(devices::window::place(c.w, c.h, c.frame_height, c.full_height), c.want);
    }
}

// The reading aid's strip never costs the picture its scale where there is
// room beside it: the frame with the strip fits the scale the picture alone has.
TEST(WindowPlacement, StripKeepsThePicturesScale) {
    struct Case {
        int w, h, scale;
        bool beside;
        int columns;
    };
    const Case cases[] = {
        {1856, 1016, 2, true, 36},  // 1920 x 1080 less the desktop's margin
        {1920, 1080, 2, true, 40},  // the same display full-screen
        {3840, 1440, 3, true, 80},  // wide enough for whole lines beside
        {1216, 960, 1, false, 80},  // 1280 x 1024 less the margin: under, 640 x 704 fits
        {1280, 960, 2, false, 80},  // no room either way: under (the scale drops)
        {640, 704, 1, false, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const auto strip = devices::window::strip_place(c.w, c.h, c.scale);
        EXPECT_EQ(strip.beside, c.beside);
        EXPECT_EQ(strip.shape.columns, c.columns);
        if (c.w != 1280) {
            EXPECT_EQ(devices::window::scale_to_fit(c.w, c.h, strip.frame_height(), strip.frame_width()), c.scale);
        }
    }
}

TEST(WindowPlacement, InsideOutputOnlyWhenWhollyOnIt) {
    EXPECT_TRUE(devices::window::inside_output({0, 0, 640, 480}, 640, 480));
    EXPECT_TRUE(devices::window::inside_output({319, 240, 640, 480}, 1279, 960));
    EXPECT_FALSE(devices::window::inside_output({-160, -120, 640, 480}, 320, 240));
    EXPECT_FALSE(devices::window::inside_output({1, 0, 640, 480}, 640, 480));
    EXPECT_FALSE(devices::window::inside_output({0, 1, 640, 480}, 640, 480));
}

// Every frame pixel becomes a scale x scale square at the placed corner;
// nothing outside the target is written.
TEST(WindowScaler, EachPixelASquareAtTheCorner) {
    constexpr std::uint32_t kUntouched = 0xDEADBEEF;
    for (const int scale : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(scale);
        const int rows = 2, x0 = 3, y0 = 1;
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(console::kWidth) * rows);
        for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint32_t>(i + 1);
        const int out_w = console::kWidth * scale + x0 + 2, out_h = rows * scale + y0 + 2;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(out_w) * out_h, kUntouched);
        devices::window::blit_scaled(frame.data(), rows, scale,
                                     {reinterpret_cast<std::uint8_t*>(out.data()), out_w * 4}, x0, y0);
        for (int y = 0; y < out_h; ++y) {
            for (int x = 0; x < out_w; ++x) {
                const int fx = (x - x0) / scale, fy = (y - y0) / scale;
                const bool on = x >= x0 && y >= y0 && fx < console::kWidth && fy < rows;
                const std::uint32_t want = on ? frame[static_cast<std::size_t>(fy) * console::kWidth + fx] : kUntouched;
                ASSERT_EQ(out[static_cast<std::size_t>(y) * out_w + x], want) << "at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
