/*
 * Chooses how frames reach the window by asking SDL for its surface, and hands the chosen drawer
 * its first frame before returning it, so a caller gets null rather than a drawer that could not
 * set itself up.
 */
#include "devices/window/window_drawer.h"

#include "console/render.h"

namespace devices::window {

std::unique_ptr<Drawer> choose_drawer(SDL_Window* window, const FrameView& frame) {
    std::unique_ptr<Drawer> drawer;
    if (const SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        drawer = holds_frame_pixels(*surface) ? scaler_drawer(window) : blit_drawer(window);
    } else {
        drawer = texture_drawer(window);
    }
    if (!drawer->frame_made(frame)) return nullptr;
    return drawer;
}

bool holds_frame_pixels(const SDL_Surface& surface) {
    const SDL_PixelFormat& f = *surface.format;
    return f.BytesPerPixel == 4 && f.Rmask == 0x00FF0000 && f.Gmask == 0x0000FF00 && f.Bmask == 0x000000FF &&
           !SDL_MUSTLOCK(&surface);
}

void fill_around(SDL_Surface& surface, const SDL_Rect& target, std::uint32_t surround) {
    using console::blue_of;
    using console::green_of;
    using console::red_of;
    const SDL_Rect& t = target;
    const Uint32 colour = SDL_MapRGB(surface.format, red_of(surround), green_of(surround), blue_of(surround));
    // Bands above and below take the full width, those at the sides only the target's height, so
    // none overlap: a 1000x500 surface with a 640x400 target at (180, 50) gets two of 1000x50 and
    // two of 180x400.
    const SDL_Rect around[] = {{0, 0, surface.w, t.y},
                               {0, t.y + t.h, surface.w, surface.h - t.y - t.h},
                               {0, t.y, t.x, t.h},
                               {t.x + t.w, t.y, surface.w - t.x - t.w, t.h}};
    SDL_FillRects(&surface, around, 4, colour);
}

}  // namespace devices::window
