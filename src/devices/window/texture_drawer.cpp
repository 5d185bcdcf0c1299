// The frame through SDL's renderer, for a window with no pixels of its own
// for the CPU (SDL's Wayland driver): a streaming texture holds the frame,
// and the renderer scales it onto the window.

#include "devices/window/window_drawer.h"

#include "console/render.h"

namespace devices::window {

namespace {

using console::blue_of;
using console::green_of;
using console::red_of;

struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

class TextureDrawer final : public Drawer {
public:
    explicit TextureDrawer(SDL_Window* window) : window_(window) {}

    // The renderer is made with the first frame, the texture with each.
    bool frame_made(const FrameView& frame) override {
        if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_, -1, 0));
        if (!renderer_) return false;
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         frame.width, frame.full_height));
        if (!texture_) return false;
        SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
        SDL_UpdateTexture(texture_.get(), nullptr, frame.pixels, frame.pitch());
        return true;
    }

    // The changed rows go into the texture; the whole window is drawn again.
    void draw(const FrameView& frame, int first, int last) override {
        const SDL_Rect changed{0, first, frame.width, last - first};
        SDL_UpdateTexture(texture_.get(), &changed, frame.pixels + static_cast<std::ptrdiff_t>(first) * frame.width,
                          frame.pitch());
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
        const Placement at = place(w, h, frame.height, frame.full_height, frame.width);
        const SDL_Rect source{0, 0, frame.width, frame.height};
        SDL_SetRenderDrawColor(renderer_.get(), red_of(frame.surround), green_of(frame.surround),
                               blue_of(frame.surround), 255);
        SDL_RenderClear(renderer_.get());
        const SDL_Rect target = sdl_rect(at.target);
        SDL_RenderCopy(renderer_.get(), texture_.get(), &source, &target);
        SDL_RenderPresent(renderer_.get());
    }

private:
    SDL_Window* window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, RendererDeleter> texture_;
};

}  // namespace

std::unique_ptr<Drawer> texture_drawer(SDL_Window* window) { return std::make_unique<TextureDrawer>(window); }

}  // namespace devices::window
