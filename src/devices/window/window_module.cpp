#include "devices/window/window_module.h"

console::Window* bulls_cows_open_window(const console::WindowOptions& options, std::string& error) {
    return console::open_window(options, error).release();
}
