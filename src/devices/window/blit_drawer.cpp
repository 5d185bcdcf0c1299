// The frame through SDL's scaled blit, onto a window surface whose pixels
// are not the frame's (SDL converts them) or that the frame does not fit
// (SDL clips: a window smaller than the picture shows its middle).

#include "devices/window/window_drawer.h"

namespace devices::window {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

class BlitDrawer final : public Drawer {
public:
    explicit BlitDrawer(SDL_Window* window) : window_(window) {}

    // A surface over the frame's own pixels, which SDL only reads.
    bool frame_made(const FrameView& frame) override {
        frame_surface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.pixels), frame.width,
                                                                frame.full_height, 32, frame.pitch(),
                                                                SDL_PIXELFORMAT_ARGB8888));
        if (!frame_surface_) return false;
        SDL_SetSurfaceBlendMode(frame_surface_.get(), SDL_BLENDMODE_NONE);
        return true;
    }

    // The window's surface is asked for each time: SDL makes a new one when
    // the window's size changed. It is drawn whole.
    void draw(const FrameView& frame, int /*first*/, int /*last*/) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return;
        const Placement at = place(surface->w, surface->h, frame.height, frame.full_height, frame.width);
        SDL_Rect target = sdl_rect(at.target);
        fill_around(*surface, target, frame.surround);
        SDL_Rect source{0, 0, frame.width, frame.height};
        SDL_BlitScaled(frame_surface_.get(), &source, surface, &target);
        SDL_UpdateWindowSurface(window_);
    }

private:
    SDL_Window* window_;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> frame_surface_;
};

}  // namespace

std::unique_ptr<Drawer> blit_drawer(SDL_Window* window) { return std::make_unique<BlitDrawer>(window); }

}  // namespace devices::window
