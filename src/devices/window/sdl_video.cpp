#include "devices/window/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "devices/platform/environment.h"
#include "devices/platform/say.h"
#include "devices/platform/system.h"
#include "devices/window/window_scaler.h"

namespace devices::window {

using devices::platform::say;

namespace {

// Room left on the desktop around the window (title bar, panels) when the
// default scale is chosen.
constexpr int kDesktopMargin = 64;
// SDL's video drivers that show nothing to anyone: a window there is no
// window, unless SDL_VIDEODRIVER asked for one of them.
constexpr std::array<std::string_view, 2> kInvisibleDrivers = {"offscreen", "dummy"};

}  // namespace

SdlVideo::SdlVideo() {
    // Our own SIGINT/SIGTERM handlers stay in place.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A game waiting at a menu should not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The system's own window drivers, never one that shows nothing;
    // SDL_VIDEODRIVER still overrides them.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, devices::platform::preferred_video_drivers());
    // The window's own pixels, filled by the CPU: a 16-colour picture
    // needs no 3D stack (and its hundred megabytes).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // What the libraries beneath say as SDL starts (no authorisation for
    // the X server, no runtime folder for Wayland) is held back: where the
    // display cannot be opened the game's own line says it instead.
    const std::string said =
        devices::platform::held_standard_error([this] { ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; });
    if (ok_ && !said.empty()) std::fputs(said.c_str(), stderr);
}

SdlVideo::~SdlVideo() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A sound device that stalled still holds SDL's audio, which
    // SDL_Quit() would wait for: the end of the process ends it instead.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) SDL_Quit();
}

bool SdlVideo::on_a_display(std::string& error) const {
    const bool driver_asked = devices::platform::environment_has("SDL_VIDEODRIVER");
    if (!ok_) {
        error = devices::platform::display_fault() + (driver_asked ? std::string(": ") + SDL_GetError() : "");
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && std::find(kInvisibleDrivers.begin(), kInvisibleDrivers.end(), driver) != kInvisibleDrivers.end();
    if (invisible && !driver_asked) {
        error = devices::platform::display_fault();
        return false;
    }
    return true;
}

int window_scale(int asked, int picture_height, int picture_width) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return std::max(asked, 1);
    if (asked <= 0) {
        return scale_to_fit(usable.w - kDesktopMargin, usable.h - kDesktopMargin, picture_height, picture_width);
    }
    const int largest = scale_to_fit(usable.w, usable.h, picture_height, picture_width);
    if (asked <= largest) return asked;
    say("--scale " + std::to_string(asked) + " does not fit the display (" + std::to_string(usable.w) + " x " +
        std::to_string(usable.h) + "): scale " + std::to_string(largest));
    return largest;
}

StripPlace strip_for_display(int asked, bool fullscreen) {
    SDL_Rect area{};
    if ((fullscreen ? SDL_GetDisplayBounds(0, &area) : SDL_GetDisplayUsableBounds(0, &area)) != 0) return {};
    if (!fullscreen && asked <= 0) {
        area.w -= kDesktopMargin;
        area.h -= kDesktopMargin;
    }
    const int scale = asked > 0 ? asked : scale_to_fit(area.w, area.h, console::kHeight);
    return strip_place(area.w, area.h, scale);
}

}  // namespace devices::window
