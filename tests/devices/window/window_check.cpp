// Checks for the window tests under a virtual X server:
//
//   window_check cells CAPTURE.xwd [--text-screen] [--black-elsewhere] ROW COL COLOUR TEXT...
//       the captured window shows each TEXT (UTF-8) from (ROW, COL) in the
//       standard COLOUR on black, glyph pixel by glyph pixel; with
//       --black-elsewhere every other pixel is black too. --text-screen: the
//       640x400 text screen centred in the 640x480 picture. A window at a
//       whole scale above 1 is read as its picture at scale 1.
//       A capture taller than 640x480 (the window with the reading aid's
//       strip) may name rows below 25 too: the strip's lines are rows 31 on.
//   window_check picture SHOWN WANTED
//       the pictures (each a window dump .xwd or a .png) are the same, pixel
//       for pixel; a 640x400 WANTED (the text screen) may stand centred in a
//       640x480 SHOWN on black.
//   window_check above-strip SHOWN WANTED
//       as picture, for the 640x480 top of SHOWN, a window with the reading
//       aid's strip below its picture.
//   window_check png CAPTURE.xwd OUT.png
//       writes the capture as a PNG (for the README's pictures).
//   window_check letterbox SHOWN WANTED
//       SHOWN (a capture of the whole screen) holds the 640x480 picture
//       WANTED at the largest whole scale that fits, centred, on black.
//   window_check centred SHOWN WANTED
//       the same, whatever surrounds the picture (a desktop's own).
//   window_check scaled-at SHOWN WANTED X Y SCALE
//       SHOWN holds WANTED at SCALE from (X, Y), whatever surrounds it (the
//       reading aid's strip beside it).
//   window_check tones AUDIO.raw RATE COUNT FREQUENCY SECONDS
//       the 16-bit mono samples hold COUNT separate tones, each a square
//       wave of FREQUENCY lasting SECONDS.
//   window_check await-text X0 Y0 ROW COL COLOUR TEXT SECONDS
//       waits until the screen shows the first ink pixel of TEXT's first
//       glyph, in COLOUR, at (ROW, COL) of a picture whose top left is at
//       (X0, Y0) of the screen; prints the clock of the day (CLOCK_REALTIME,
//       in nanoseconds) when it does. For measuring the time to the first frame.
//   window_check close WINDOW_ID
//       asks the window to close, as a window manager's close button does.
//
// Exit status 0 when the check holds; otherwise 1 with the first fault on
// standard error.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/font.h"
#include "console/render.h"
#include "console/screen.h"
#include "devices/platform/png_writer.h"
#include "text/cp866.h"
#include "tone_analysis.h"

namespace {

constexpr int kFailed = 1;
constexpr std::uint32_t kRgbMask = 0xFFFFFF;

struct Capture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, rows top to bottom
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

std::uint32_t big_endian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

int mask_shift(std::uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Reads a window dump of 32- or 24-bit TrueColor pixels (what xwd writes
// for a 24-bit X screen's windows and its root).
std::optional<Capture> read_xwd(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    constexpr std::size_t kHeaderFields = 25, kColourEntrySize = 12;
    if (bytes.size() < kHeaderFields * 4) {
        error = "not a window dump: " + path;
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto field = [&](int i) { return big_endian(data + 4 * i); };
    const std::uint32_t header_size = field(0), width = field(4), height = field(5), byte_order = field(7);
    const std::uint32_t bits_per_pixel = field(11), bytes_per_line = field(12);
    const std::uint32_t red_mask = field(14), green_mask = field(15), blue_mask = field(16), colours = field(19);
    const std::size_t start = header_size + colours * kColourEntrySize;
    const std::size_t pixel_bytes = bits_per_pixel / 8;
    if ((bits_per_pixel != 32 && bits_per_pixel != 24) || bytes.size() < start + std::size_t{bytes_per_line} * height) {
        error = "unexpected window dump layout (bits per pixel " + std::to_string(bits_per_pixel) + ")";
        return std::nullopt;
    }
    const int red_shift = mask_shift(red_mask), green_shift = mask_shift(green_mask),
              blue_shift = mask_shift(blue_mask);
    Capture c{static_cast<int>(width), static_cast<int>(height), {}};
    c.rgb.reserve(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = data + start + std::size_t{y} * bytes_per_line + pixel_bytes * x;
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < pixel_bytes; ++i) {
                const std::size_t byte = byte_order == 1 ? i : pixel_bytes - 1 - i;  // most significant first
                v = v << 8 | p[byte];
            }
            c.rgb.push_back(((v & red_mask) >> red_shift) << 16 | ((v & green_mask) >> green_shift) << 8 |
                            (v & blue_mask) >> blue_shift);
        }
    }
    return c;
}

std::optional<Capture> read_png(const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": " + image.message;
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        return std::nullopt;
    }
    Capture c{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    c.rgb.reserve(std::size_t{image.width} * image.height);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        c.rgb.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
    }
    return c;
}

std::optional<Capture> read_picture(const std::string& path, std::string& error) {
    return path.ends_with(".png") ? read_png(path, error) : read_xwd(path, error);
}

// A window at a whole scale above 1 (a multiple of 640 wide) as the
// picture at scale 1, each scale x scale square of one colour, or nothing
// (and the first square that is not) when one differs within.
std::optional<Capture> at_scale_1(const Capture& c, std::string& error) {
    const int scale = c.width / console::kWidth;
    if (scale <= 1 || c.width % console::kWidth != 0 || c.height % scale != 0) return c;
    Capture one{console::kWidth, c.height / scale, {}};
    one.rgb.reserve(std::size_t{console::kWidth} * one.height);
    for (int y = 0; y < one.height; ++y) {
        for (int x = 0; x < one.width; ++x) {
            const std::uint32_t colour = c.at(x * scale, y * scale);
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    if (c.at(x * scale + dx, y * scale + dy) == colour) continue;
                    error = "the square of pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") at scale " +
                            std::to_string(scale) + " is not of one colour";
                    return std::nullopt;
                }
            }
            one.rgb.push_back(colour);
        }
    }
    return one;
}

struct ExpectedText {
    int row, col, colour;
    std::string cp866;
};

// The colour every pixel should have, or nothing where the check does not look.
std::vector<std::optional<std::uint32_t>> expected_picture(const std::vector<ExpectedText>& texts, int top,
                                                           bool black_elsewhere, int height) {
    using console::kWidth, console::kCellWidth, console::kCellHeight;
    std::vector<std::optional<std::uint32_t>> want(std::size_t{kWidth} * height);
    if (black_elsewhere) std::fill(want.begin(), want.end(), 0u);
    for (const auto& t : texts) {
        for (std::size_t i = 0; i < t.cp866.size(); ++i) {
            const auto& glyph = console::glyphs()[static_cast<unsigned char>(t.cp866[i])];
            const int x0 = (t.col - 1 + static_cast<int>(i)) * kCellWidth, y0 = top + (t.row - 1) * kCellHeight;
            for (int y = 0; y < kCellHeight; ++y) {
                for (int x = 0; x < kCellWidth; ++x) {
                    const bool ink = (glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
                    want[static_cast<std::size_t>(y0 + y) * kWidth + x0 + x] =
                        ink ? console::kVgaColours[static_cast<std::size_t>(t.colour)] & kRgbMask : 0u;
                }
            }
        }
    }
    return want;
}

int check_cells(int argc, char** argv) {
    if (argc < 3) return kFailed;
    std::string error;
    auto capture = read_xwd(argv[2], error);
    if (capture) capture = at_scale_1(*capture, error);
    if (!capture) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kFailed;
    }
    const int strip = capture->height - console::kHeight;
    if (capture->width != console::kWidth || strip < 0 || strip % console::kCellHeight != 0) {
        std::fprintf(stderr, "window is %dx%d, not 640x480 (and a strip of whole rows)\n", capture->width,
                     capture->height);
        return kFailed;
    }
    bool text_screen = false, black_elsewhere = false;
    std::vector<ExpectedText> texts;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--text-screen") {
            text_screen = true;
        } else if (arg == "--black-elsewhere") {
            black_elsewhere = true;
        } else if (i + 3 < argc) {
            texts.push_back({std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]),
                             text::cp866_from_utf8(argv[i + 3])});
            if (texts.back().row < 1 || texts.back().row > capture->height / console::kCellHeight) {
                std::fprintf(stderr, "row %d is not in the window\n", texts.back().row);
                return kFailed;
            }
            i += 3;
        } else {
            std::fprintf(stderr, "incomplete text: %s\n", argv[i]);
            return kFailed;
        }
    }
    const int top = text_screen ? (console::kHeight - console::kTextAreaHeight) / 2 : 0;
    const auto want = expected_picture(texts, top, black_elsewhere, capture->height);
    for (int y = 0; y < capture->height; ++y) {
        for (int x = 0; x < console::kWidth; ++x) {
            const auto& w = want[static_cast<std::size_t>(y) * console::kWidth + x];
            if (w && *w != capture->at(x, y)) {
                std::fprintf(stderr, "pixel (%d, %d) in row %d column %d is %06X, not %06X\n", x, y,
                             (y - top) / console::kCellHeight + 1, x / console::kCellWidth + 1, capture->at(x, y), *w);
                return kFailed;
            }
        }
    }
    return 0;
}

// The two pictures a comparison names, SHOWN and WANTED; says why on
// standard error when either cannot be read.
struct Pictures {
    Capture shown, wanted;
};

std::optional<Pictures> read_shown_and_wanted(char** argv) {
    std::string error;
    auto shown = read_picture(argv[2], error);
    auto wanted = shown ? read_picture(argv[3], error) : std::nullopt;
    if (!wanted) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return std::nullopt;
    }
    return Pictures{std::move(*shown), std::move(*wanted)};
}

int compare_pictures(const Capture& shown, const Capture& wanted, char** argv) {
    const bool text_in_window = shown.height == console::kHeight && wanted.height == console::kTextAreaHeight;
    if (shown.width != wanted.width || (shown.height != wanted.height && !text_in_window)) {
        std::fprintf(stderr, "%s is %dx%d, %s is %dx%d\n", argv[2], shown.width, shown.height, argv[3], wanted.width,
                     wanted.height);
        return kFailed;
    }
    const int top = (shown.height - wanted.height) / 2;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const bool inside = y >= top && y < top + wanted.height;
            const std::uint32_t want = inside ? wanted.at(x, y - top) : 0;
            if (shown.at(x, y) != want) {
                std::fprintf(stderr, "pixel (%d, %d) is %06X, not %06X\n", x, y, shown.at(x, y), want);
                return kFailed;
            }
        }
    }
    return 0;
}

int check_picture(int argc, char** argv) {
    if (argc != 4) return kFailed;
    const auto pictures = read_shown_and_wanted(argv);
    if (!pictures) return kFailed;
    return compare_pictures(pictures->shown, pictures->wanted, argv);
}

int check_above_strip(int argc, char** argv) {
    if (argc != 4) return kFailed;
    auto pictures = read_shown_and_wanted(argv);
    if (!pictures) return kFailed;
    Capture& shown = pictures->shown;
    if (shown.width != console::kWidth || shown.height <= console::kHeight) {
        std::fprintf(stderr, "%s is %dx%d: no strip below a 640x480 picture\n", argv[2], shown.width, shown.height);
        return kFailed;
    }
    shown.height = console::kHeight;
    shown.rgb.resize(std::size_t{console::kWidth} * console::kHeight);
    return compare_pictures(shown, pictures->wanted, argv);
}

int write_capture_png(int argc, char** argv) {
    if (argc != 4) return kFailed;
    std::string error;
    const auto capture = read_xwd(argv[2], error);
    if (!capture) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kFailed;
    }
    std::vector<std::uint32_t> argb(capture->rgb.size());
    std::transform(capture->rgb.begin(), capture->rgb.end(), argb.begin(),
                   [](std::uint32_t rgb) { return rgb | 0xFF000000u; });
    if (!devices::platform::write_png(argv[3], argb, capture->width, capture->height, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kFailed;
    }
    return 0;
}

int check_letterbox(int argc, char** argv, bool black_around) {
    if (argc != 4) return kFailed;
    const auto pictures = read_shown_and_wanted(argv);
    if (!pictures) return kFailed;
    const Capture& shown = pictures->shown;
    const Capture& wanted = pictures->wanted;
    const int scale = std::min(shown.width / wanted.width, shown.height / wanted.height);
    if (scale < 1) {
        std::fprintf(stderr, "%s is %dx%d, smaller than the picture\n", argv[2], shown.width, shown.height);
        return kFailed;
    }
    const int x0 = (shown.width - wanted.width * scale) / 2, y0 = (shown.height - wanted.height * scale) / 2;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const int wx = x - x0, wy = y - y0;
            const bool inside = wx >= 0 && wy >= 0 && wx < wanted.width * scale && wy < wanted.height * scale;
            if (!inside && !black_around) continue;
            const std::uint32_t want = inside ? wanted.at(wx / scale, wy / scale) : 0;
            if (shown.at(x, y) != want) {
                std::fprintf(stderr, "pixel (%d, %d) is %06X, not %06X (the picture at scale %d from (%d, %d))\n", x, y,
                             shown.at(x, y), want, scale, x0, y0);
                return kFailed;
            }
        }
    }
    return 0;
}

int check_scaled_at(int argc, char** argv) {
    if (argc != 7) return kFailed;
    const auto pictures = read_shown_and_wanted(argv);
    if (!pictures) return kFailed;
    const Capture& shown = pictures->shown;
    const Capture& wanted = pictures->wanted;
    const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]), scale = std::atoi(argv[6]);
    if (scale < 1 || x0 < 0 || y0 < 0 || x0 + wanted.width * scale > shown.width ||
        y0 + wanted.height * scale > shown.height) {
        std::fprintf(stderr, "%s is %dx%d: no room for the picture at scale %d from (%d, %d)\n", argv[2], shown.width,
                     shown.height, scale, x0, y0);
        return kFailed;
    }
    for (int y = 0; y < wanted.height * scale; ++y) {
        for (int x = 0; x < wanted.width * scale; ++x) {
            if (shown.at(x0 + x, y0 + y) != wanted.at(x / scale, y / scale)) {
                std::fprintf(stderr, "pixel (%d, %d) is %06X, not %06X (the picture at scale %d from (%d, %d))\n",
                             x0 + x, y0 + y, shown.at(x0 + x, y0 + y), wanted.at(x / scale, y / scale), scale, x0, y0);
                return kFailed;
            }
        }
    }
    return 0;
}

int check_tones(int argc, char** argv) {
    if (argc != 7) return kFailed;
    const auto samples = tone_analysis::read_samples(argv[2]);
    const double rate = std::atof(argv[3]), frequency = std::atof(argv[5]), seconds = std::atof(argv[6]);
    const auto count = static_cast<std::size_t>(std::atoi(argv[4]));
    const auto tones = tone_analysis::sounding_stretches(samples);
    if (tones.size() != count) {
        std::fprintf(stderr, "%zu tones, not %zu\n", tones.size(), count);
        return kFailed;
    }
    constexpr double kLengthSlack = 2;       // samples
    constexpr double kFrequencySlack = 0.5;  // Hz
    for (std::size_t i = 0; i < tones.size(); ++i) {
        const double length = static_cast<double>(tones[i].length) / rate;
        const double heard = tones[i].frequency(rate);
        std::printf("tone %zu: %.1f Hz, %.4f s\n", i + 1, heard, length);
        if (std::abs(length - seconds) > kLengthSlack / rate || std::abs(heard - frequency) > kFrequencySlack) {
            std::fprintf(stderr, "tone %zu is %.2f Hz for %.5f s, not %.2f Hz for %.5f s\n", i + 1, heard, length,
                         frequency, seconds);
            return kFailed;
        }
    }
    return 0;
}

int await_text(int argc, char** argv) {
    if (argc != 9) return kFailed;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return kFailed;
    }
    const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), row = std::atoi(argv[4]), col = std::atoi(argv[5]);
    const std::uint32_t want = console::kVgaColours[static_cast<std::size_t>(std::atoi(argv[6]) & 15)] & kRgbMask;
    const std::string text = text::cp866_from_utf8(argv[7]);
    const auto& glyph = console::glyphs()[static_cast<unsigned char>(text.empty() ? ' ' : text[0])];
    int ink_x = -1, ink_y = -1;
    for (int y = 0; y < console::kCellHeight && ink_x < 0; ++y) {
        for (int x = 0; x < console::kCellWidth && ink_x < 0; ++x) {
            if ((glyph[static_cast<std::size_t>(y)] >> (7 - x)) & 1) ink_x = x, ink_y = y;
        }
    }
    if (ink_x < 0) return kFailed;
    const int x = x0 + (col - 1) * console::kCellWidth + ink_x, y = y0 + (row - 1) * console::kCellHeight + ink_y;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::atof(argv[8]));
    const Window root = DefaultRootWindow(display);
    while (std::chrono::steady_clock::now() < until) {
        XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        const std::uint32_t got = image ? static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & kRgbMask : 0;
        if (image) XDestroyImage(image);
        if (got == want) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
            XCloseDisplay(display);
            return 0;
        }
    }
    std::fprintf(stderr, "the screen did not show it at (%d, %d)\n", x, y);
    XCloseDisplay(display);
    return kFailed;
}

int close_window(int argc, char** argv) {
    if (argc != 3) return kFailed;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return kFailed;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "cells") return check_cells(argc, argv);
    if (what == "picture") return check_picture(argc, argv);
    if (what == "letterbox") return check_letterbox(argc, argv, true);
    if (what == "centred") return check_letterbox(argc, argv, false);
    if (what == "scaled-at") return check_scaled_at(argc, argv);
    if (what == "above-strip") return check_above_strip(argc, argv);
    if (what == "png") return write_capture_png(argc, argv);
    if (what == "tones") return check_tones(argc, argv);
    if (what == "close") return close_window(argc, argv);
    if (what == "await-text") return await_text(argc, argv);
    std::fprintf(
        stderr,
        "usage: window_check cells|picture|above-strip|png|letterbox|centred|scaled-at|tones|close|await-text ...\n");
    return kFailed;
}
