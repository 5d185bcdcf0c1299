#pragma once
// What the window needs to know of the window system beneath SDL.

#include <SDL.h>

#include <atomic>
#include <optional>
#include <thread>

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

// Where SDL's events are not waited for on the X connection (Wayland,
// Windows), SDL's own wait sees no quit signal: a thread of the window's
// own waits for one and wakes SDL's wait with an event of its own, which
// the window then drops. Without it (no thread could start) SDL's waits
// must end now and then to look.
class QuitWaker {
public:
    QuitWaker();
    ~QuitWaker();
    QuitWaker(const QuitWaker&) = delete;
    QuitWaker& operator=(const QuitWaker&) = delete;
    bool running() const { return thread_.joinable(); }

private:
    void watch();

    Uint32 event_type_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Whether Alt was held at a key press or release, as the X server gave it
// with the event (an SDL_SYSWMEVENT, which X11Events asks SDL for);
// nothing for any other event.
std::optional<bool> alt_of_system_key_event(const SDL_Event& event);

// Under X, the window's legacy title (WM_NAME, which SDL fills with UTF-8
// bytes marked as Latin-1) set again as X's compound text, which every
// client reads back in its own locale; the UTF-8 one (_NET_WM_NAME) stays
// SDL's. Nothing under any other video driver.
void set_legacy_title(SDL_Window* window, const char* utf8);

// SDL tells a broken connection to the Wayland compositor as a quit
// (SDL_QUIT), as if the window were closed: called at a quit, ends the run
// of such a window as a lost X server does (status 1, said in one line).
// Returns at any other quit, and under any other video driver.
void end_if_display_lost(SDL_Window* window);

// Whether a window manager looks after the window's fullscreen state: false
// only on an X server without one, where SDL's fullscreen leaves the window
// where it was, at its old size.
bool window_manager_runs(SDL_Window* window);

}  // namespace devices::window
