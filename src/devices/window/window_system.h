#pragma once
// What the window needs to know of the window system beneath SDL.

#include <SDL.h>

#include <optional>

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

// Whether Alt was held at a key press or release, as the X server gave it
// with the event (an SDL_SYSWMEVENT, which X11Events asks SDL for);
// nothing for any other event.
std::optional<bool> alt_of_system_key_event(const SDL_Event& event);

// Whether a window manager looks after the window's fullscreen state: false
// only on an X server without one, where SDL's fullscreen leaves the window
// where it was, at its old size.
bool window_manager_runs(SDL_Window* window);

}  // namespace devices::window
