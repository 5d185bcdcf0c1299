#pragma once
// Turns SDL keyboard events into the keys the game reads: characters of any
// keyboard layout as their code page 866 byte, the control keys as their
// ASCII codes, and keys without a character as the byte 0 and a scan code.

#include <SDL.h>

#include <array>
#include <cstddef>

#include "console/key_queue.h"

namespace devices::window {

// What one SDL event means to the window: the keys it brings to the game
// (several for a text event that carries more than one character), or the
// window's own fullscreen toggle (Alt+Enter), which the game never sees.
struct EventKeys {
    static constexpr std::size_t kMaxKeys = sizeof(SDL_TextInputEvent::text);

    std::array<console::Key, kMaxKeys> keys{};
    std::size_t count = 0;
    bool toggle_fullscreen = false;

    void add(console::Key key) {
        if (count < kMaxKeys) keys[count++] = key;
    }
};

EventKeys keys_from_event(const SDL_Event& event);

}  // namespace devices::window
