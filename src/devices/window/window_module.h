#pragma once
// The one entry point of the window module (bulls-cows-window.so), which the
// program opens with dlopen and looks up by name. Its signature is plain C,
// so that the name and the call mean the same on both sides of the edge.

#include <stddef.h>

#include "devices/window/window_device.h"

extern "C" {

struct BullsCowsWindowOptions {
    int scale;       // 0: the largest that fits the desktop comfortably
    int fullscreen;  // 0 or 1
    int mute;        // 0 or 1
    int english;     // 0 or 1: the reading aid's strip below or beside the picture
};

// open_window() across the module's edge: a devices::window::Window the caller owns,
// or null with the reason in `error` (NUL-terminated, cut to `error_size`).
void* bulls_cows_open_window(const struct BullsCowsWindowOptions* options, char* error, size_t error_size);

}  // extern "C"

namespace devices::window {

inline constexpr const char* kWindowModuleName = "bulls-cows-window.so";
inline constexpr const char* kOpenWindowSymbol = "bulls_cows_open_window";
using OpenWindowFunction = decltype(&bulls_cows_open_window);
// Room enough for any reason the window gives.
inline constexpr size_t kWindowErrorSize = 1024;

}  // namespace devices::window
