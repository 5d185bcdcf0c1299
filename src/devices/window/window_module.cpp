#include "devices/window/window_module.h"

#include "devices/platform/quit_signals.h"

#include <exception>
#include <string>

namespace {

void copy_error(const std::string& text, char* error, size_t error_size) {
    if (error_size == 0) return;
    const size_t length = text.size() < error_size ? text.size() : error_size - 1;
    text.copy(error, length);
    error[length] = '\0';
}

}  // namespace

// The module's only exported symbol (its export list names it); nothing
// thrown crosses the C edge.
extern "C" void* bulls_cows_open_window(const BullsCowsWindowOptions* options, char* error, size_t error_size) {
    std::string reason;
    try {
        // Where the module holds a copy of the platform code of its own
        // (Windows), its quit watch is the one the window looks at.
        devices::platform::watch_quit_signals();
        const devices::window::WindowOptions wanted{options->scale, options->fullscreen != 0, options->mute != 0,
                                            options->english != 0};
        auto window = devices::window::open_window(wanted, reason);
        if (window) return window.release();
    } catch (const std::exception& failure) {
        reason = std::string("cannot open the window: ") + failure.what();
    }
    copy_error(reason, error, error_size);
    return nullptr;
}
