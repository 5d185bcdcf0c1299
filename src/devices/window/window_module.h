#pragma once
// The one entry point of the window module (bulls-cows-window.so), which the
// program opens with dlopen and looks up by name.

#include <string>

#include "devices/window/window_device.h"

// open_window() across the module's edge: a window the caller owns, or null
// with the reason in `error`.
extern "C" console::Window* bulls_cows_open_window(const console::WindowOptions& options, std::string& error);

namespace console {

inline constexpr const char* kWindowModuleName = "bulls-cows-window.so";
inline constexpr const char* kOpenWindowSymbol = "bulls_cows_open_window";
using OpenWindowFunction = decltype(&bulls_cows_open_window);

}  // namespace console
