#pragma once
// What the window needs to know of the window system beneath SDL.

#include <SDL.h>

namespace console {

// The descriptor of the window's X server connection, which has input when
// an event is on its way; -1 under any other video driver.
int x11_connection(SDL_Window* window);

// Whether a window manager looks after the window's fullscreen state: false
// only on an X server without one, where SDL's fullscreen leaves the window
// where it was, at its old size.
bool window_manager_runs(SDL_Window* window);

}  // namespace console
