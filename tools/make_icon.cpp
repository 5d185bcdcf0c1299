// Draws the game's icon at build time from the console's own glyphs and
// colours: the hidden number "????" over a bulls-and-cows score "2б1k",
// framed like the board, as a PNG of 64 x 64 pixels times a whole scale.
// A maskable icon (one a launcher may cut to a circle) stands in the middle
// of twice its side, black around it: all of it inside the part kept.
//   make_icon OUT.png SCALE [maskable]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/font.h"
#include "console/render.h"
#include "devices/platform/png_writer.h"
#include "text/cp866.h"

namespace {

using namespace text::literals;

constexpr int kSide = 64;  // the icon's own pixels, before scaling
constexpr int kMaxScale = 16;
constexpr int kFrame = 15, kSecretColour = 11, kScoreColour = 14;

class Picture {
public:
    Picture() : colours_(kSide * kSide, 0) {}

    void text(int x0, int y0, std::string_view cp866, int colour) {
        for (const char ch : cp866) {
            console::blit_glyph(static_cast<std::uint8_t>(ch), &colours_.at(static_cast<std::size_t>(y0) * kSide + x0),
                                kSide, colour);
            x0 += console::kCellWidth;
        }
    }
    void horizontal(int x1, int x2, int y, int colour) {
        for (int x = x1; x <= x2; ++x) set(x, y, colour);
    }
    void vertical(int x, int y1, int y2, int colour) {
        for (int y = y1; y <= y2; ++y) set(x, y, colour);
    }
    void box(int x1, int y1, int x2, int y2, int colour) {
        horizontal(x1, x2, y1, colour);
        horizontal(x1, x2, y2, colour);
        vertical(x1, y1, y2, colour);
        vertical(x2, y1, y2, colour);
    }
    // Every pixel becomes a square of scale x scale, in the standard colours,
    // `margin` pixels of the icon's own (black) on every side.
    std::vector<std::uint32_t> scaled(int scale, int margin) const {
        const int side = (kSide + 2 * margin) * scale;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(side) * side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                out[static_cast<std::size_t>(y) * side + x] =
                    console::kVgaColours[colour(x / scale - margin, y / scale - margin)];
            }
        }
        return out;
    }

private:
    void set(int x, int y, int colour) {
        if (x >= 0 && x < kSide && y >= 0 && y < kSide) colours_[static_cast<std::size_t>(y) * kSide + x] = colour;
    }
    std::size_t colour(int x, int y) const {
        if (x < 0 || x >= kSide || y < 0 || y >= kSide) return 0;
        return static_cast<std::size_t>(colours_[static_cast<std::size_t>(y) * kSide + x]);
    }

    std::vector<int> colours_;
};

Picture icon() {
    Picture p;
    p.box(1, 1, kSide - 2, kSide - 2, kFrame);
    p.horizontal(1, kSide - 2, 31, kFrame);
    p.text(16, 8, "????", kSecretColour);
    p.text(16, 38, "2б1k"_cp866, kScoreColour);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    const bool maskable = argc == 4 && std::string_view(argv[3]) == "maskable";
    const int scale = argc == 3 || maskable ? std::atoi(argv[2]) : 0;
    if (scale < 1 || scale > kMaxScale) {
        std::fprintf(stderr, "usage: make_icon OUT.png SCALE (1 to %d) [maskable]\n", kMaxScale);
        return 2;
    }
    const int margin = maskable ? kSide / 2 : 0;
    const auto pixels = icon().scaled(scale, margin);
    const int side = (kSide + 2 * margin) * scale;
    std::string error;
    if (!devices::platform::write_png(argv[1], pixels, side, side, error)) {
        std::fprintf(stderr, "make_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
