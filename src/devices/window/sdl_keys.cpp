#include "devices/window/sdl_keys.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "text/cp866.h"

namespace devices::window {

using namespace console;
using namespace text;

namespace {

// The cursor keys, by their place on the keyboard: the grey key, and its
// keypad twin, which moves the cursor the same with Num Lock off (with Num
// Lock on its digits arrive as text).
struct CursorKey {
    SDL_Scancode grey;
    SDL_Scancode keypad;
    std::uint8_t scan;
};
constexpr CursorKey kCursorKeys[] = {
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, scan::up},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, scan::down},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, scan::left},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, scan::right},
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, scan::home},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, scan::end},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, scan::page_up},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, scan::page_down},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, scan::insert},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, scan::del},
};

constexpr std::uint8_t kFirstControlCode = 1;  // Ctrl+A; Ctrl+Z is 26

// The scan code of a key without a character, or nothing (SDL numbers F1..F12
// one after another).
std::optional<std::uint8_t> extended_scan(SDL_Scancode code, bool num_lock) {
    for (const CursorKey& k : kCursorKeys) {
        if (k.grey == code || (!num_lock && k.keypad == code)) return k.scan;
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return scan::function_key(code - SDL_SCANCODE_F1 + 1);
    return std::nullopt;
}

bool is_enter(SDL_Scancode code) { return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER; }

// Which of the two Enter keys: 0 the main one, 1 the keypad's.
std::size_t enter_index(SDL_Scancode code) { return code == SDL_SCANCODE_KP_ENTER ? 1 : 0; }

bool alt_of(const SDL_Keysym& key) { return (key.mod & KMOD_ALT) != 0; }

// The letter a Ctrl chord names: the layout's Latin letter where it has one,
// otherwise (a Cyrillic layout) the letter of the key's US position.
int control_letter(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return key.sym - SDLK_a;
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) return key.scancode - SDL_SCANCODE_A;
    return -1;
}

void add_key_down(const SDL_Keysym& key, bool alt, EventKeys& out) {
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    if (is_enter(key.scancode)) {
        if (alt) {
            out.toggle_fullscreen = true;
        } else {
            out.add(Key::character(keys::enter));
        }
        return;
    }
    switch (key.scancode) {
        case SDL_SCANCODE_ESCAPE: out.add(Key::character(keys::escape)); return;
        case SDL_SCANCODE_BACKSPACE: out.add(Key::character(keys::backspace)); return;
        case SDL_SCANCODE_TAB: out.add(Key::character(keys::tab)); return;
        default: break;
    }
    if (const std::optional<std::uint8_t> code = extended_scan(key.scancode, (key.mod & KMOD_NUM) != 0)) {
        out.add(Key::extended(*code));
        return;
    }
    // Characters come as text events; SDL sends none for Ctrl chords.
    if (ctrl && !alt) {
        const int letter = control_letter(key);
        if (letter >= 0) out.add(Key::character(static_cast<std::uint8_t>(kFirstControlCode + letter)));
    }
}

void add_text(std::string_view utf8, EventKeys& out) {
    for (std::size_t i = 0; i < utf8.size();) {
        const int byte = cp866_byte(decode_utf8(utf8, i));
        if (byte > 0) out.add(Key::character(static_cast<std::uint8_t>(byte)));
    }
}

}  // namespace

EventKeys KeyReader::read(const SDL_Event& event) {
    const std::optional<bool> press_alt = std::exchange(press_alt_, std::nullopt);
    const bool key_event = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    if (!key_event || !is_enter(event.key.keysym.scancode)) return keys_from_event(event);
    std::optional<bool>& toggled = enter_toggled_[enter_index(event.key.keysym.scancode)];
    EventKeys out;
    if (event.type == SDL_KEYUP) {
        toggled.reset();
    } else if (toggled) {
        if (!*toggled) out.add(Key::character(keys::enter));  // a repeat of an Enter
    } else {
        toggled = press_alt.value_or(alt_of(event.key.keysym));
        add_key_down(event.key.keysym, *toggled, out);
    }
    return out;
}

EventKeys keys_from_event(const SDL_Event& event) {
    EventKeys out;
    if (event.type == SDL_KEYDOWN) {
        add_key_down(event.key.keysym, alt_of(event.key.keysym), out);
    } else if (event.type == SDL_TEXTINPUT) {
        const auto& text = event.text.text;
        add_text(std::string_view(text, ::strnlen(text, sizeof(text))), out);
    }
    return out;
}

}  // namespace devices::window
