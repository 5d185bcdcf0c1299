#pragma once
// The window: the console in an SDL2 window, with the keyboard and the
// PC-speaker tones played through SDL audio. Built as a module of its own
// (bulls-cows-window.so, see window_module.h), so that a run without a
// window never loads SDL and the libraries behind it.

#include <functional>
#include <memory>
#include <string>

#include "console/device.h"

namespace devices::window {

struct WindowOptions {
    int scale = 0;  // 0: the largest that fits the desktop comfortably
    bool fullscreen = false;
    bool mute = false;
    bool english = false;  // the reading aid's strip below or beside the picture
};

class Window : public console::Device {
public:
    // Keeps the last screen on show until a key, a close or a quit signal
    // (after the error report, which would otherwise vanish with the window).
    virtual void hold_until_key() = 0;

    // The window's own copy of devices::audio::end_if_sound_holds (the
    // module holds the sound code of its own, and with it the count of the
    // threads a stalled device holds): for the program to call once the
    // window is closed and the run reported.
    using SoundEnd = void (*)(int status);
    virtual SoundEnd sound_end() const = 0;
    // devices::platform::set_last_words for the window's own copy of the
    // platform code, where an X server that goes away ends the run.
    virtual void set_last_words(std::function<void(int status)> last_words) = 0;
};

// Opens the window; nothing, with the reason in `error`, when there is no
// display or the window cannot be opened. A display SDL can only fake (its
// offscreen or dummy driver) counts as none, unless SDL_VIDEODRIVER asks for it.
std::unique_ptr<Window> open_window(const WindowOptions& options, std::string& error);

}  // namespace devices::window
