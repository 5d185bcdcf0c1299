// Apart from the rest of the window: Xlib's header defines names such as
// None and Status as macros.
#include "devices/window/window_system.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "devices/audio/sdl_audio.h"
#include "devices/platform/quit_signals.h"
#include "devices/platform/say.h"
#include "devices/platform/system.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#endif

namespace devices::window {

using namespace devices::platform;

namespace {

// The status of a run whose X server or Wayland compositor went away, as of
// one without a display.
constexpr int kDisplayLostStatus = 1;

// Ends the run whose connection to `server` broke, in one line; the
// recording gets its last line. (SDL for Windows has neither display.)
[[noreturn, maybe_unused]] void end_display_lost(const char* server) {
    say(std::string("the connection to the ") + server + " was lost");
    give_last_words(kDisplayLostStatus);
    devices::audio::end_if_sound_holds(kDisplayLostStatus);
    std::exit(kDisplayLostStatus);
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib ends the process when the connection to its server breaks, after a
// message of its own; the game says it in its own line instead. Xlib exits
// when this returns, so it does not.
extern "C" int on_display_lost(Display*) { end_display_lost("X server"); }
#endif

#if defined(SDL_VIDEO_DRIVER_WAYLAND)
// Whether the window's connection to its Wayland compositor broke: its
// display then holds the error (libwayland-client, which SDL has loaded).
bool compositor_lost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    std::string error;
    void* wayland = load_library("libwayland-client.so.0", error);
    const auto display_error =
        wayland ? library_function_as<int(wl_display*)>(wayland, "wl_display_get_error") : nullptr;
    if (!display_error) {
        say("cannot tell whether the Wayland compositor is still there: " +
            (wayland ? std::string("libwayland-client has no wl_display_get_error") : error));
        return false;
    }
    return display_error(info.info.wl.display) != 0;
}
#endif

}  // namespace

void end_if_display_lost(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    if (compositor_lost(window)) end_display_lost("Wayland compositor");
#else
    (void)window;
#endif
}

X11Events::X11Events(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        display_ = info.info.x11.display;
        fd_ = ConnectionNumber(info.info.x11.display);
        XSetIOErrorHandler(on_display_lost);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // each key's own modifiers: alt_of_system_key_event
    }
#else
    (void)window;
#endif
}

void X11Events::wait(int timeout_ms) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Sends what is still buffered, and takes in what has been read from the
    // connection already (while waiting for a reply), which poll cannot see.
    if (XEventsQueued(static_cast<Display*>(display_), QueuedAfterFlush) > 0) return;
#endif
    wait_for_input_or_quit(fd_, timeout_ms);
}

std::optional<bool> alt_of_system_key_event(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != KeyPress && x.type != KeyRelease) return std::nullopt;
    return (x.xkey.state & Mod1Mask) != 0;
#else
    (void)event;
    return std::nullopt;
#endif
}

void set_legacy_title(SDL_Window* window, const char* utf8) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    char* list[] = {const_cast<char*>(utf8)};
    XTextProperty property{};
    // Latin-1 alone stays a STRING; anything else becomes compound text.
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property) != Success) {
        say("cannot give the window a title older window tools can read");
        return;
    }
    XSetWMName(display, info.info.x11.window, &property);
    XFree(property.value);
#else
    (void)window;
    (void)utf8;
#endif
}

bool window_manager_runs(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // A window manager names its own window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    if (data) XFree(data);
    return status == Success && type == XA_WINDOW && count == 1;
#else
    (void)window;
    return true;
#endif
}

QuitWaker::QuitWaker() : event_type_(SDL_RegisterEvents(1)) {
    if (event_type_ == static_cast<Uint32>(-1)) {
        say("cannot wait for quit signals beside the window: SDL has no event type left");
        return;
    }
    try {
        thread_ = std::thread([this] { watch(); });
    } catch (const std::system_error& failure) {
        say(std::string("cannot wait for quit signals beside the window: ") + failure.what());
    }
}

QuitWaker::~QuitWaker() {
    if (!thread_.joinable()) return;
    stop_ = true;
    wake_signal_waits();
    thread_.join();
}

void QuitWaker::watch() {
    while (!stop_) {
        wait_for_input_or_quit(-1, -1);
        if (stop_ || !quit_signal_arrived()) continue;
        SDL_Event wake{};
        wake.type = event_type_;
        SDL_PushEvent(&wake);
        return;
    }
}

}  // namespace devices::window
