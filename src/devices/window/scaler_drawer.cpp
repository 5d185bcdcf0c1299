// The frame written by the CPU scaler straight into a window surface that
// keeps its pixels as the frame does: only the rows that changed, each
// pixel a square of the scale. A window smaller than the picture is left
// to SDL's blit, which clips.

#include "devices/window/window_drawer.h"

namespace devices::window {

namespace {

PixelRows pixel_rows(SDL_Surface& surface) { return {static_cast<std::uint8_t*>(surface.pixels), surface.pitch}; }

class ScalerDrawer final : public Drawer {
public:
    explicit ScalerDrawer(SDL_Window* window) : window_(window), clipped_(blit_drawer(window)) {}

    bool frame_made(const FrameView& frame) override { return clipped_->frame_made(frame); }

    // The window's surface is asked for each time: SDL makes a new one when
    // the window's size changed (and then the whole of it is drawn).
    void draw(const FrameView& frame, int first, int last) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        const Placement at = place(surface->w, surface->h, frame.height, frame.full_height, frame.width);
        if (!inside_output(at.target, surface->w, surface->h)) {
            clipped_->draw(frame, first, last);
            return;
        }
        const SDL_Rect t = sdl_rect(at.target);
        if (first != 0 || last != frame.height) {
            const std::uint32_t* rows = frame.pixels + static_cast<std::ptrdiff_t>(first) * frame.width;
            blit_scaled(rows, last - first, at.scale, pixel_rows(*surface), t.x, t.y + first * at.scale, frame.width);
            const SDL_Rect changed{t.x, t.y + first * at.scale, t.w, (last - first) * at.scale};
            SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
            return;
        }
        fill_around(*surface, t, frame.surround);
        blit_scaled(frame.pixels, frame.height, at.scale, pixel_rows(*surface), t.x, t.y, frame.width);
        SDL_UpdateWindowSurface(window_);
    }

private:
    SDL_Window* window_;
    std::unique_ptr<Drawer> clipped_;  // for a window smaller than the picture
};

}  // namespace

std::unique_ptr<Drawer> scaler_drawer(SDL_Window* window) { return std::make_unique<ScalerDrawer>(window); }

}  // namespace devices::window
