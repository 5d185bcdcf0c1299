#pragma once
// SDL's video for the window: the driver chosen and the subsystem held for
// the window's lifetime, whether a display is really there, and the scale
// the desktop holds.

#include <string>

#include "console/screen.h"
#include "devices/window/window_scaler.h"

namespace devices::window {

// SDL's video subsystem for the lifetime of the window. Native Wayland where
// there is one, otherwise X alone (SDL_VIDEODRIVER still overrides this).
class SdlVideo {
public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // Whether a window would be seen: SDL falls back to drivers that show
    // nothing when the display cannot be reached.
    bool on_a_display(std::string& error) const;

private:
    bool ok_ = false;
};

// The scale asked for, or by default the largest at which the screen fits
// the desktop with room to spare. A scale asked for that the desktop cannot
// hold becomes the largest it can, with a note.
int window_scale(int asked, int picture_height, int picture_width = console::kWidth);

// Where the reading aid's strip goes (window_scaler.h) on the desktop, or
// on the whole display for a window that starts full-screen, so that the
// picture keeps the scale it has there without the strip.
StripPlace strip_for_display(int asked, bool fullscreen);

}  // namespace devices::window
