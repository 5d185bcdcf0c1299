#pragma once
// Turns SDL keyboard events into the keys the game reads: characters of any
// keyboard layout as their code page 866 byte, the control keys as their
// ASCII codes, and keys without a character as the byte 0 and a scan code.

#include <SDL.h>

#include <array>
#include <cstddef>
#include <optional>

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

// What one event means taken alone (the Alt of an Enter judged by the event's own modifiers).
EventKeys keys_from_event(const SDL_Event& event);

// Reads the events of a window one after another. An Enter is judged once,
// at its press, by the modifiers that press carried: the window system's
// own where it tells them (note_press_alt), for SDL's may lag behind a storm
// of Alt+Enter (it forgets held keys when the window loses the focus, as a
// full-screen toggle may make it). That judgement holds until the key is
// released: its repeats, and a press SDL makes up again, are the toggle's
// (nothing) or Enter's, as the first press was.
class KeyReader {
public:
    // Whether Alt was held at the key press the next key-down event comes from.
    void note_press_alt(bool alt) { press_alt_ = alt; }
    EventKeys read(const SDL_Event& event);

private:
    std::optional<bool> press_alt_;
    // Per Enter key (the main one, the keypad's) while it is down: whether its press toggled full screen.
    std::array<std::optional<bool>, 2> enter_toggled_;
};

}  // namespace devices::window
