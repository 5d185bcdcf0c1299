/*
 * Opens no window: the caller gets null, with the reason in `error`.
 */
#include "window_device.h"

namespace console {

std::unique_ptr<Device> open_window(const WindowOptions&, std::string& error) {
    error = "the window is not built yet";
    return nullptr;
}

}  // namespace console
