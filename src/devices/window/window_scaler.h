#pragma once
// Where the picture stands in the window, and the CPU scaler that writes it
// there: whole scales only, each frame pixel a square of scale x scale.
// Nothing here needs SDL, so that the placement is tested on its own.

#include <cstddef>
#include <cstdint>

#include "aid/reading_aid.h"
#include "console/screen.h"

namespace devices::window {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest whole scale at which a picture `picture_width` wide and
// `picture_height` high fits `width` x `height`; at least 1.
int scale_to_fit(int width, int height, int picture_height, int picture_width = console::kWidth);

// Where the reading aid's strip goes in an output of w x h pixels so that
// the picture keeps `scale`, the scale it has there without the strip:
// under the picture (kMostLines lines of 80 columns) while that fits, else
// beside it (its 30 lines as wide as the room left, up to 80 columns) when
// at least kLeastBesideColumns are left, else under it all the same.
inline constexpr int kLeastBesideColumns = 32;
struct StripPlace {
    bool beside = false;
    aid::Shape shape;
    int frame_width() const { return console::kWidth + (beside ? shape.columns * console::kCellWidth : 0); }
    int frame_height() const { return console::kHeight + (beside ? 0 : shape.lines * console::kCellHeight); }
    bool operator==(const StripPlace& o) const {
        return beside == o.beside && shape.columns == o.shape.columns && shape.lines == o.shape.lines;
    }
};
StripPlace strip_place(int w, int h, int scale);

// Where the picture stands in an output of w x h pixels: the largest whole
// scale at which `full_height` rows fit, centred. The text screen's 640x400
// stands in the middle of the 640x480 picture, as a VGA monitor shows the
// text mode with a border above and below. With the reading aid the frame
// is the whole height and width: the picture and the strip below or beside
// it.
struct Placement {
    int scale;
    PixelRect target;  // the frame's rows on the output
    bool operator==(const Placement&) const = default;
};
Placement place(int w, int h, int frame_height, int full_height, int frame_width = console::kWidth);

// Whether the placed frame lies wholly inside an output of w x h pixels (a
// window smaller than the picture at scale 1 shows only its middle).
bool inside_output(const PixelRect& target, int w, int h);

// Pixels of 32 bits, rows `pitch` bytes apart.
struct PixelRows {
    std::uint8_t* pixels;
    int pitch;
};

// Writes `rows` rows of the frame (`frame_width` pixels each) into `out` at
// (x0, y0), each pixel as a scale x scale square: a row is widened once and
// then copied.
void blit_scaled(const std::uint32_t* frame, int rows, int scale, PixelRows out, int x0, int y0,
                 int frame_width = console::kWidth);

}  // namespace devices::window
