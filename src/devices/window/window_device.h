#pragma once
// The window: the console in an SDL2 window, with the keyboard and the
// PC-speaker tones played through SDL audio.

#include <memory>
#include <string>

#include "console/device.h"

namespace console {

struct WindowOptions {
    int scale = 0;  // 0: the largest that fits the desktop comfortably
    bool fullscreen = false;
    bool mute = false;
};

// Opens the window; nothing, with the reason in `error`, when there is no
// display or the window cannot be opened.
std::unique_ptr<Device> open_window(const WindowOptions& options, std::string& error);

}  // namespace console
