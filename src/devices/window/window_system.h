#pragma once
// What the window needs to know of the window system beneath SDL.

#include <SDL.h>

namespace devices::window {

// The window's connection to its X server, where SDL's events come from.
class X11Events {
public:
    explicit X11Events(SDL_Window* window);
    // False under any other video driver.
    bool available() const { return fd_ >= 0; }
    // Sleeps until the server sends something, a quit signal arrives or
    // `timeout_ms` pass (-1: no limit); at once when Xlib already holds
    // events SDL has not taken (read while the window was drawn). What Xlib
    // has buffered for the server goes out first.
    void wait(int timeout_ms) const;

private:
    void* display_ = nullptr;  // Xlib's Display
    int fd_ = -1;
};

// Whether a window manager looks after the window's fullscreen state: false
// only on an X server without one, where SDL's fullscreen leaves the window
// where it was, at its old size.
bool window_manager_runs(SDL_Window* window);

}  // namespace devices::window
