#pragma once
// The one entry point of the window module (bulls-cows-window.so, or .dll),
// which the program loads at run time and looks up by name: C linkage, so
// that the name is the same on both sides of the edge. The program and the
// module are built together by one compiler, so the window's own options
// and interface cross it as they are; nothing thrown does.

#include <stddef.h>

#include "devices/window/window_device.h"

extern "C" {

// open_window() across the module's edge: a window the caller owns (and
// deletes), or null with the reason in `error` (NUL-terminated, cut to
// `error_size`).
devices::window::Window* bulls_cows_open_window(const devices::window::WindowOptions* options, char* error,
                                                size_t error_size);

}  // extern "C"

namespace devices::window {

// The module's file name, as the build names it.
inline constexpr const char* kWindowModuleName = BC_WINDOW_MODULE;
inline constexpr const char* kOpenWindowSymbol = "bulls_cows_open_window";
using OpenWindowFunction = decltype(&bulls_cows_open_window);
// Room enough for any reason the window gives.
inline constexpr size_t kWindowErrorSize = 1024;

}  // namespace devices::window
