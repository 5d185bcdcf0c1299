#pragma once
// Opens the window device from its module (bulls-cows-window.so), which
// alone links SDL's video: a run in the terminal or headless never loads it.

#include <memory>
#include <string>

#include "devices/window/window_device.h"

namespace run {

struct WindowLoad {
    std::unique_ptr<devices::window::Window> window;
    // Why there is no window; `loaded` tells a module that could not be
    // loaded at all from a window that could not open.
    std::string error;
    bool loaded = false;
};

// Looks for the module beside the program (the build tree), then where
// `cmake --install` puts it, relative to the program and at its configured
// place.
WindowLoad load_window(const devices::window::WindowOptions& options);

}  // namespace run
