#include "devices/window/window_module.h"

extern "C" console::Window* bulls_cows_open_window(const console::WindowOptions& options, std::string& error) {
    return console::open_window(options, error).release();
}

// The program looks the entry point up by name: its type is checked here.
[[maybe_unused]] static constexpr console::OpenWindowFunction kEntryPoint = &bulls_cows_open_window;
