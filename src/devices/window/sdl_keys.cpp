#include "devices/window/sdl_keys.h"

#include <cstring>
#include <string_view>

#include "console/cp866.h"

namespace console {

namespace {

struct ScanKey {
    SDL_Scancode sdl;
    std::uint8_t scan;
};

// Keys without a character, by their place on the keyboard.
constexpr ScanKey kExtendedKeys[] = {
    {SDL_SCANCODE_UP, scan::up},         {SDL_SCANCODE_DOWN, scan::down},
    {SDL_SCANCODE_LEFT, scan::left},     {SDL_SCANCODE_RIGHT, scan::right},
    {SDL_SCANCODE_HOME, scan::home},     {SDL_SCANCODE_END, scan::end},
    {SDL_SCANCODE_PAGEUP, scan::page_up}, {SDL_SCANCODE_PAGEDOWN, scan::page_down},
    {SDL_SCANCODE_INSERT, scan::insert}, {SDL_SCANCODE_DELETE, scan::del},
    {SDL_SCANCODE_F1, scan::f1},         {SDL_SCANCODE_F2, scan::f1 + 1},
    {SDL_SCANCODE_F3, scan::f1 + 2},     {SDL_SCANCODE_F4, scan::f1 + 3},
    {SDL_SCANCODE_F5, scan::f1 + 4},     {SDL_SCANCODE_F6, scan::f1 + 5},
    {SDL_SCANCODE_F7, scan::f1 + 6},     {SDL_SCANCODE_F8, scan::f1 + 7},
    {SDL_SCANCODE_F9, scan::f1 + 8},     {SDL_SCANCODE_F10, scan::f1 + 9},
    {SDL_SCANCODE_F11, scan::f11},       {SDL_SCANCODE_F12, scan::f12},
};

// The keypad with Num Lock off moves the cursor like the grey keys; with
// Num Lock on its digits arrive as text.
constexpr ScanKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_8, scan::up},      {SDL_SCANCODE_KP_2, scan::down},
    {SDL_SCANCODE_KP_4, scan::left},    {SDL_SCANCODE_KP_6, scan::right},
    {SDL_SCANCODE_KP_7, scan::home},    {SDL_SCANCODE_KP_1, scan::end},
    {SDL_SCANCODE_KP_9, scan::page_up}, {SDL_SCANCODE_KP_3, scan::page_down},
    {SDL_SCANCODE_KP_0, scan::insert},  {SDL_SCANCODE_KP_PERIOD, scan::del},
};

constexpr std::uint8_t kFirstControlCode = 1;  // Ctrl+A; Ctrl+Z is 26

template <std::size_t N>
const ScanKey* find_key(const ScanKey (&table)[N], SDL_Scancode code) {
    for (const auto& k : table) {
        if (k.sdl == code) return &k;
    }
    return nullptr;
}

bool is_enter(SDL_Scancode code) { return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER; }

// The letter a Ctrl chord names: the layout's Latin letter where it has one,
// otherwise (a Cyrillic layout) the letter of the key's US position.
int control_letter(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return key.sym - SDLK_a;
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) return key.scancode - SDL_SCANCODE_A;
    return -1;
}

void add_key_down(const SDL_Keysym& key, EventKeys& out) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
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
    if (const auto* k = find_key(kExtendedKeys, key.scancode)) {
        out.add(Key::extended(k->scan));
        return;
    }
    if ((key.mod & KMOD_NUM) == 0) {
        if (const auto* k = find_key(kKeypadKeys, key.scancode)) {
            out.add(Key::extended(k->scan));
            return;
        }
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

EventKeys keys_from_event(const SDL_Event& event) {
    EventKeys out;
    if (event.type == SDL_KEYDOWN) {
        add_key_down(event.key.keysym, out);
    } else if (event.type == SDL_TEXTINPUT) {
        const auto& text = event.text.text;
        add_text(std::string_view(text, ::strnlen(text, sizeof(text))), out);
    }
    return out;
}

}  // namespace console
