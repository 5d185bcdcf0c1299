#include "devices/window/window_module.h"

#include "devices/platform/quit_signals.h"

#include <exception>
#include <string>

namespace {

void copy_error(const std::string& text, char* error, size_t error_size) {
    if (error_size == 0) return;
    // One byte is kept for the NUL: with error_size 8, seven characters fit whole and eight are
    // cut to seven.
    const size_t length = text.size() < error_size ? text.size() : error_size - 1;
    text.copy(error, length);
    error[length] = '\0';
}

}  // namespace

// The module's only exported symbol (its export list names it); nothing
// thrown crosses the C edge.
extern "C" devices::window::Window* bulls_cows_open_window(const devices::window::WindowOptions* options, char* error,
                                                           size_t error_size) {
    std::string reason;
    try {
        // The module holds a copy of the platform code of its own: its
        // quit watch is the one the window looks at.
        devices::platform::watch_quit_signals();
        auto window = devices::window::open_window(*options, reason);
        if (window) return window.release();
    } catch (const std::exception& failure) {
        reason = std::string("cannot open the window: ") + failure.what();
    }
    copy_error(reason, error, error_size);
    return nullptr;
}
