/*
 * Works out a whole-number scale and a centred rectangle for the frame, then copies its pixels
 * there. The placement functions are plain arithmetic on sizes; the copy does no clipping, so a
 * target must pass inside_output() before it is written.
 */
#include "devices/window/window_scaler.h"

#include <algorithm>
#include <cstring>

#include "console/screen.h"

namespace devices::window {

using namespace console;

int scale_to_fit(int width, int height, int picture_height, int picture_width) {
    // Division rounds down, so 1920x1080 gives a 640x480 picture min(3, 2) = 2. The floor of 1
    // keeps the scale usable where the output is smaller than the picture.
    return std::max(1, std::min(width / picture_width, height / picture_height));
}

StripPlace strip_place(int w, int h, int scale) {
    const StripPlace under{};
    if (scale_to_fit(w, h, under.frame_height()) >= scale) return under;
    // The room is counted in frame pixels: an output 1920 wide at scale 2 has 960, which leaves
    // 320 beside the picture.
    const int columns = std::min(aid::kLineWidth, (w / scale - kWidth) / kCellWidth);
    if (columns < kLeastBesideColumns) return under;
    return {true, {columns, kHeight / kCellHeight}};
}

Placement place(int w, int h, int frame_height, int full_height, int frame_width) {
    const int scale = scale_to_fit(w, h, full_height, frame_width);
    const int x0 = (w - frame_width * scale) / 2;
    // Centres the full height, then moves down by half the rows not shown: 400 of 480 rows at
    // scale 2 in a 960 high output start at 0 + 40 * 2 = 80.
    const int y0 = (h - full_height * scale) / 2 + (full_height - frame_height) / 2 * scale;
    return {scale, {x0, y0, frame_width * scale, frame_height * scale}};
}

bool inside_output(const PixelRect& t, int w, int h) {
    return t.x >= 0 && t.y >= 0 && t.x + t.w <= w && t.y + t.h <= h;
}

namespace {

// One row of the frame, each pixel `scale` times (a constant for the
// common scales, so that the loop is unrolled).
template <int kScale>
void widen_row(const std::uint32_t* in, std::uint32_t* out, int scale, int width) {
    const int s = kScale > 0 ? kScale : scale;
    for (int x = 0; x < width; ++x, out += s) {
        for (int i = 0; i < s; ++i) out[i] = in[x];
    }
}

}  // namespace

void blit_scaled(const std::uint32_t* frame, int rows, int scale, PixelRows out_rows, int x0, int y0, int frame_width) {
    std::uint8_t* base = out_rows.pixels;
    const std::size_t row_bytes = static_cast<std::size_t>(frame_width) * scale * sizeof(std::uint32_t);
    for (int y = 0; y < rows; ++y) {
        // The pitch is in bytes and may exceed the row's own, so the address is reckoned in bytes,
        // at 4 per pixel across.
        auto* first = base + static_cast<std::ptrdiff_t>(y0 + y * scale) * out_rows.pitch + x0 * 4;
        auto* out = reinterpret_cast<std::uint32_t*>(first);
        const std::uint32_t* in = frame + static_cast<std::ptrdiff_t>(y) * frame_width;
        switch (scale) {
            case 1: std::memcpy(out, in, row_bytes); break;
            case 2: widen_row<2>(in, out, scale, frame_width); break;
            case 3: widen_row<3>(in, out, scale, frame_width); break;
            case 4: widen_row<4>(in, out, scale, frame_width); break;
            default: widen_row<0>(in, out, scale, frame_width); break;
        }
        for (int r = 1; r < scale; ++r) {
            std::memcpy(first + static_cast<std::ptrdiff_t>(r) * out_rows.pitch, first, row_bytes);
        }
    }
}

}  // namespace devices::window
