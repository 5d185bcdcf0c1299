#pragma once
// How the window's frame reaches the display, chosen once as the window
// opens (choose_drawer): where the window has no pixels of its own for the
// CPU (SDL's Wayland driver), through SDL's renderer and a streaming
// texture (texture_drawer.cpp); where its surface keeps the frame's pixels
// as they are, written there by the CPU scaler (scaler_drawer.cpp); on any
// other surface, through SDL's scaled blit, which converts them
// (blit_drawer.cpp). Each draws the same pixels.

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "devices/window/window_scaler.h"

namespace devices::window {

// The frame as a drawer reads it: `width` x `full_height` pixels
// (0x..RRGGBB), of which the first `height` rows show, placed in the window
// as place() says, with `surround` around them.
struct FrameView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int full_height = 0;
    int height = 0;
    std::uint32_t surround = 0;
    int pitch() const { return width * static_cast<int>(sizeof(std::uint32_t)); }
};

class Drawer {
public:
    virtual ~Drawer() = default;
    // The frame was made, at the window's opening or anew at another size:
    // what the drawer keeps of it is made again. False, SDL_GetError()
    // saying why, when it cannot.
    virtual bool frame_made(const FrameView& frame) = 0;
    // Shows the frame whose rows [first, last) changed since the last draw;
    // all of them, with what surrounds them, when they are all its rows.
    virtual void draw(const FrameView& frame, int first, int last) = 0;
};

// The drawer for `window`, already shown, with `frame` made for it;
// nothing, SDL_GetError() saying why, when it cannot be had.
std::unique_ptr<Drawer> choose_drawer(SDL_Window* window, const FrameView& frame);

// Each drawer, for choose_drawer and the tests. A scaler drawer needs a
// surface that holds_frame_pixels().
std::unique_ptr<Drawer> texture_drawer(SDL_Window* window);
std::unique_ptr<Drawer> scaler_drawer(SDL_Window* window);
std::unique_ptr<Drawer> blit_drawer(SDL_Window* window);

// What the drawers share.
// Whether the surface keeps its pixels as the frame does (0x..RRGGBB in 32
// bits) and unlocked, so that the scaler can write them unchanged.
bool holds_frame_pixels(const SDL_Surface& surface);
inline SDL_Rect sdl_rect(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }
// Fills the surface around `target` with the frame's surround colour.
void fill_around(SDL_Surface& surface, const SDL_Rect& target, std::uint32_t surround);

}  // namespace devices::window
