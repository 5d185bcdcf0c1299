/*
 * Maps one wget_wch() result to a game key: key codes go through a table of function keys,
 * characters through the control codes and then code page 866. The status has to be looked at
 * before the code, since one number can mean both: 258 is KEY_DOWN with KEY_CODE_YES, but the
 * letter U+0102 with OK.
 */
#include "devices/terminal/terminal_keys.h"

#include "text/cp866.h"

#include "devices/terminal/curses_wide.h"

namespace devices::terminal {

using namespace console;
using namespace text;

namespace {

std::optional<Key> function_key(wint_t code) {
    switch (code) {
        case KEY_UP: return Key::extended(scan::up);
        case KEY_DOWN: return Key::extended(scan::down);
        case KEY_LEFT: return Key::extended(scan::left);
        case KEY_RIGHT: return Key::extended(scan::right);
        case KEY_HOME:
        case KEY_A1: return Key::extended(scan::home);
        case KEY_END:
        case KEY_C1: return Key::extended(scan::end);
        case KEY_PPAGE:
        case KEY_A3: return Key::extended(scan::page_up);
        case KEY_NPAGE:
        case KEY_C3: return Key::extended(scan::page_down);
        case KEY_IC: return Key::extended(scan::insert);
        case KEY_DC: return Key::extended(scan::del);
        case KEY_BACKSPACE: return Key::character(keys::backspace);
        case KEY_ENTER: return Key::character(keys::enter);
        default: break;
    }
    // KEY_F(n) is KEY_F0 + n, so the subtraction gives 1 for F1.
    if (code >= KEY_F(1) && code <= KEY_F(scan::kFunctionKeys)) {
        return Key::extended(scan::function_key(static_cast<int>(code) - KEY_F0));
    }
    return std::nullopt;
}

}  // namespace

std::optional<Key> key_from_terminal(int status, wint_t code) {
    if (status == KEY_CODE_YES) return function_key(code);
    if (status != OK) return std::nullopt;
    switch (code) {
        case L'\r':
        case L'\n': return Key::character(keys::enter);
        // Terminals differ in whether Backspace sends DEL or Ctrl+H, so both count.
        case 0x7F:
        case L'\b': return Key::character(keys::backspace);
        case 0: return std::nullopt;  // Ctrl+Space: no key of the game
        default: break;
    }
    // The other control codes keep their value, Escape as 27 for example.
    if (code < 0x20) return Key::character(static_cast<std::uint8_t>(code));
    // A negative result means code page 866 lacks the character; U+0410 has a place there, 0x80.
    const int byte = cp866_byte(static_cast<char32_t>(code));
    if (byte < 0) return std::nullopt;
    return Key::character(static_cast<std::uint8_t>(byte));
}

}  // namespace devices::terminal
