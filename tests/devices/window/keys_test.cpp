// SDL key events as the game's keys, without a display.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "console/console.h"
#include "devices/window/sdl_keys.h"

using namespace console;
using namespace devices::window;

namespace {

// Hand-built SDL events are turned into keys, and the result is compared with what the game should
// receive. The first two tests pass single events to keys_from_event: a table of ordinary keys and
// text, then Alt+Enter for both Alt keys and both Enter keys. The third feeds sequences of presses
// and releases through a KeyReader, where the outcome depends on the order of the steps.
SDL_Event key_down(SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text_input(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text goes into the event's own fixed array, so a longer string would be cut to fit and
    // still end in a null.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
}

std::vector<Key> keys_of(const SDL_Event& e) {
    const EventKeys got = keys_from_event(e);
    // Only the first count entries are keys, so an event that gives none becomes an empty vector,
    // written {} in the table.
    return {got.keys.begin(), got.keys.begin() + static_cast<std::ptrdiff_t>(got.count)};
}

// Taking an int lets the table write code page 866 bytes above 127, such as 0xA9, without a cast
// in each row.
Key ch(int c) { return Key::character(static_cast<std::uint8_t>(c)); }
Key ext(int scan_code) { return Key::extended(static_cast<std::uint8_t>(scan_code)); }

struct KeyCase {
    const char* what;
    SDL_Event event;
    std::vector<Key> keys;
};

TEST(WindowKeys, EventsBecomeTheGamesKeys) {
    // Paired with the scan code of A, this must still give Ctrl+A as 1, so the key's position
    // decides when the keycode is not Latin. The AZERTY row has the same scan code with keycode q
    // and wants 17, so a Latin keycode outranks the position.
    const SDL_Keycode cyrillic_ef = 0x0444;  // the A key on a Russian layout
    const KeyCase cases[] = {
        {"digit", text_input("7"), {ch('7')}},
        {"Latin letters, one key each", text_input("qQ"), {ch('q'), ch('Q')}},
        {"Cyrillic letter on a Russian layout", text_input("й"), {ch(0xA9)}},
        {"Cyrillic capital", text_input("Ж"), {ch(0x86)}},
        {"character code page 866 lacks", text_input("€"), {}},
        {"Enter", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN), {ch(13)}},
        {"keypad Enter", key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM), {ch(13)}},
        {"Esc", key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {ch(27)}},
        {"Backspace", key_down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {ch(8)}},
        {"Tab", key_down(SDL_SCANCODE_TAB, SDLK_TAB), {ch(9)}},
        {"Ctrl+A", key_down(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), {ch(1)}},
        {"Ctrl+Z", key_down(SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL), {ch(26)}},
        {"Ctrl+A on a Russian layout", key_down(SDL_SCANCODE_A, cyrillic_ef, KMOD_LCTRL), {ch(1)}},
        {"Ctrl+Q on an AZERTY layout (the A key)", key_down(SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL), {ch(17)}},
        {"a letter's key-down (its text comes apart)", key_down(SDL_SCANCODE_A, SDLK_a), {}},
        {"Shift alone", key_down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), {}},
        {"Up", key_down(SDL_SCANCODE_UP, SDLK_UP), {ext(72)}},
        {"Left", key_down(SDL_SCANCODE_LEFT, SDLK_LEFT), {ext(75)}},
        {"Right", key_down(SDL_SCANCODE_RIGHT, SDLK_RIGHT), {ext(77)}},
        {"Down", key_down(SDL_SCANCODE_DOWN, SDLK_DOWN), {ext(80)}},
        {"Home", key_down(SDL_SCANCODE_HOME, SDLK_HOME), {ext(71)}},
        {"End", key_down(SDL_SCANCODE_END, SDLK_END), {ext(79)}},
        {"PgUp", key_down(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), {ext(73)}},
        {"PgDn", key_down(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), {ext(81)}},
        {"Ins", key_down(SDL_SCANCODE_INSERT, SDLK_INSERT), {ext(82)}},
        {"Del", key_down(SDL_SCANCODE_DELETE, SDLK_DELETE), {ext(83)}},
        {"F1", key_down(SDL_SCANCODE_F1, SDLK_F1), {ext(59)}},
        {"F10", key_down(SDL_SCANCODE_F10, SDLK_F10), {ext(68)}},
        {"F11", key_down(SDL_SCANCODE_F11, SDLK_F11), {ext(133)}},
        {"F12", key_down(SDL_SCANCODE_F12, SDLK_F12), {ext(134)}},
        {"keypad 8, Num Lock off", key_down(SDL_SCANCODE_KP_8, SDLK_KP_8), {ext(72)}},
        {"keypad 8, Num Lock on (its digit comes as text)", key_down(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), {}},
        {"a key release",
         [] {
             // Copying the Up press and changing only its type shows that the type alone silences
             // the key.
             SDL_Event e = key_down(SDL_SCANCODE_UP, SDLK_UP);
             e.type = SDL_KEYUP;
             return e;
         }(),
         {}},
    };
    for (const auto& c : cases) EXPECT_EQ(keys_of(c.event), c.keys) << c.what;
}

TEST(WindowKeys, AltEnterTogglesFullscreenAndNeverReachesTheGame) {
    for (const Uint16 alt : {KMOD_LALT, KMOD_RALT}) {
        for (const SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
            // The keycode stays SDLK_RETURN for both, so the keypad pass differs in its scan code
            // alone.
            const EventKeys got = keys_from_event(key_down(enter, SDLK_RETURN, alt));
            EXPECT_TRUE(got.toggle_fullscreen);
            EXPECT_EQ(got.count, 0u);
        }
    }
    // Without this, a result that toggled on every Enter would pass the loop above.
    EXPECT_FALSE(keys_from_event(key_down(SDL_SCANCODE_RETURN, SDLK_RETURN)).toggle_fullscreen);
}

// An Enter is judged at its press by the modifiers the window system gave
// that press (SDL's own may have lost a held Alt), and stays so judged until
// its release.
TEST(WindowKeys, EachEnterKeepsWhatItsPressWas) {
    const SDL_Event enter = key_down(SDL_SCANCODE_RETURN, SDLK_RETURN);
    const SDL_Event alt_enter = key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    const SDL_Event release = [&] {
        SDL_Event e = enter;
        e.type = SDL_KEYUP;
        return e;
    }();
    // In both noted steps the note contradicts the event: press_alt_held notes Alt but sends a
    // plain Enter, press_no_alt notes none but sends an Enter with KMOD_LALT. The meaning
    // therefore reveals which source was believed. A bare press gives no note.
    enum Step { press, press_alt_held, press_no_alt, up };
    const struct {
        const char* what;
        std::vector<Step> steps;
        const char* meanings;  // per key-down: T a toggle, E an Enter, - nothing
    } cases[] = {
        {"Alt held by the window system, not by SDL", {press_alt_held, up, press_alt_held, up}, "TT"},
        {"Alt not held by the window system, though SDL says so", {press_no_alt, up}, "E"},
        {"a toggle's repeats, and presses SDL makes up again", {press_alt_held, press, press_no_alt, up}, "T--"},
        {"an Enter's repeats, Alt held meanwhile", {press_no_alt, press_alt_held, up, press}, "EEE"},
        {"SDL's modifiers where the window system says nothing", {press, up}, "E"},
    };
    for (const auto& c : cases) {
        // A new reader for each case matters because the "EEE" case ends with Enter still down,
        // which would make the next case's first press look like a repeat.
        KeyReader reader;
        std::string meanings;
        for (const Step step : c.steps) {
            if (step == up) {
                // A release gives no key, yet must still be read, since it ends the press whose
                // meaning the repeats inherit.
                EXPECT_EQ(reader.read(release).count, 0u) << c.what;
                continue;
            }
            // The note has to precede the read of the press it describes.
            if (step != press) reader.note_press_alt(step == press_alt_held);
            const EventKeys got = reader.read(step == press_no_alt ? alt_enter : enter);
            // A toggle is tested first, and anything other than exactly one Enter counts as '-'.
            // For {press_alt_held, press, press_no_alt, up} the string grows T, then - twice, and
            // the release adds nothing.
            meanings += got.toggle_fullscreen                                          ? 'T'
                        : got.count == 1 && got.keys[0] == Key::character(keys::enter) ? 'E'
                                                                                       : '-';
        }
        EXPECT_EQ(meanings, c.meanings) << c.what;
    }
}

}  // namespace
