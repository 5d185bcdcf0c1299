// The three ways the window's frame reaches the display draw the same
// pixels: the CPU scaler, SDL's scaled blit and SDL's renderer with a
// texture, each into a window of SDL's dummy video driver (a surface in
// memory; the renderer is SDL's software one), at scales 1 to 3, in a
// window smaller than the picture, drawn whole and then over a band of
// changed rows.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "console/screen.h"
#include "devices/window/window_drawer.h"
#include "devices/window/window_scaler.h"

namespace {

using devices::window::Drawer;
using devices::window::FrameView;

constexpr std::uint32_t kSurround = 0x00123456;

struct DummyVideo {
    DummyVideo() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~DummyVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    DummyVideo(const DummyVideo&) = delete;
    DummyVideo& operator=(const DummyVideo&) = delete;
    bool ok = false;
};

struct WindowCloser {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// A frame of the game's size whose every pixel differs from its neighbours.
struct TestFrame {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(std::size_t{console::kWidth} * console::kHeight);
    int height = console::kHeight;
    void paint(std::uint32_t seed, int first, int last) {
        for (int y = first; y < last; ++y) {
            for (int x = 0; x < console::kWidth; ++x) {
                const auto i = static_cast<std::size_t>(y) * console::kWidth + static_cast<std::size_t>(x);
                pixels[i] = (static_cast<std::uint32_t>(i) * 2654435761u + seed) & 0x00FFFFFF;
            }
        }
    }
    FrameView view() const { return {pixels.data(), console::kWidth, console::kHeight, height, kSurround}; }
};

// What a window of w x h shows of `frame`: each of its pixels a square of
// the placed scale, the surround elsewhere.
std::vector<std::uint32_t> expected(int w, int h, const TestFrame& frame) {
    const auto at = devices::window::place(w, h, frame.height, console::kHeight);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kSurround);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int dx = x - at.target.x, dy = y - at.target.y;
            if (dx < 0 || dy < 0 || dx >= at.target.w || dy >= at.target.h) continue;
            const auto from =
                static_cast<std::size_t>(dy / at.scale) * console::kWidth + static_cast<std::size_t>(dx / at.scale);
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                frame.pixels[from];
        }
    }
    return out;
}

// The window's surface as 0x..RRGGBB pixels (the dummy driver's surfaces
// are 32 bits, red in the third byte).
std::vector<std::uint32_t> shown(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::vector<std::uint32_t> out;
    if (!surface || !devices::window::holds_frame_pixels(*surface)) return out;
    out.reserve(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) out.push_back(row[x] & 0x00FFFFFF);
    }
    return out;
}

// The first pixel where the window differs from what it should show.
testing::AssertionResult shows(SDL_Window* window, int w, const std::vector<std::uint32_t>& want) {
    const std::vector<std::uint32_t> got = shown(window);
    if (got.size() != want.size()) return testing::AssertionFailure() << "the window has " << got.size() << " pixels";
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            return testing::AssertionFailure()
                   << "at " << i % static_cast<std::size_t>(w) << ", " << i / static_cast<std::size_t>(w) << ": "
                   << std::hex << got[i] << " for " << want[i];
        }
    }
    return testing::AssertionSuccess();
}

TEST(WindowDrawers, EachDrawsTheFrameAsItsSquaresSurrounded) {
    DummyVideo video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    struct Size {
        int w, h, frame_height;
    };
    const Size sizes[] = {
        {640, 480, 480},    // scale 1, no surround
        {1286, 964, 480},   // scale 2 with a margin
        {1926, 1444, 400},  // scale 3, the text screen's 400 rows in the middle
        {600, 440, 480},    // smaller than the picture: its middle
    };
    const struct {
        const char* name;
        std::unique_ptr<Drawer> (*make)(SDL_Window*);
    } drawers[] = {
        {"scaler", devices::window::scaler_drawer},
        {"blit", devices::window::blit_drawer},
        {"texture", devices::window::texture_drawer},
    };
    for (const Size& size : sizes) {
        TestFrame whole, band;
        whole.height = band.height = size.frame_height;
        whole.paint(1, 0, console::kHeight);
        band = whole;
        // A band of rows changed (a typed key's text row), drawn alone.
        band.paint(7, 100, 117);
        const std::vector<std::uint32_t> want_whole = expected(size.w, size.h, whole);
        const std::vector<std::uint32_t> want_band = expected(size.w, size.h, band);
        for (const auto& d : drawers) {
            SCOPED_TRACE(testing::Message() << d.name << " drawer, " << size.w << " x " << size.h);
            std::unique_ptr<SDL_Window, WindowCloser> window(
                SDL_CreateWindow("drawer", 0, 0, size.w, size.h, SDL_WINDOW_HIDDEN));
            ASSERT_TRUE(window) << SDL_GetError();
            TestFrame frame = whole;
            const std::unique_ptr<Drawer> drawer = d.make(window.get());
            ASSERT_TRUE(drawer->frame_made(frame.view())) << SDL_GetError();
            drawer->draw(frame.view(), 0, frame.height);
            EXPECT_TRUE(shows(window.get(), size.w, want_whole));
            frame = band;
            drawer->draw(frame.view(), 100, 117);
            EXPECT_TRUE(shows(window.get(), size.w, want_band));
        }
    }
}

}  // namespace
