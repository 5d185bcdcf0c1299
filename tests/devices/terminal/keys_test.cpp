// The keys the terminal gives the game for what ncursesw reads.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "console/key_queue.h"
#include "devices/terminal/terminal_keys.h"
#include "text/cp866.h"

#include "devices/terminal/curses_wide.h"

namespace {

using console::Key;
using devices::terminal::key_from_terminal;
namespace scan = console::scan;

// `status` is what get_wch returns and decides how `code` is read: a character for OK, a KEY_
// number for KEY_CODE_YES, nothing for ERR. An empty `key` means the input gives the game no key.
struct Case {
    int status;
    wint_t code;
    std::optional<Key> key;
};

Key ch(int byte) { return Key::character(static_cast<std::uint8_t>(byte)); }

// Different codes may give one key: carriage return and newline both give 13, DEL and ^H both give
// 8. The ERR row carries a valid letter to show that the status alone rules it out.
TEST(TerminalKeys, CharactersAsTheirCodePage866Byte) {
    const std::vector<Case> cases = {
        {OK, L'a', ch('a')},
        {OK, L'Q', ch('Q')},
        {OK, L'1', ch('1')},
        {OK, L' ', ch(' ')},
        {OK, L'Ж', ch(text::cp866_byte(U'Ж'))},
        {OK, L'я', ch(0xEF)},
        {OK, L'ё', ch(0xF1)},
        {OK, L'€', std::nullopt},  // not in code page 866
        {OK, L'\r', ch(13)},       // Enter
        {OK, L'\n', ch(13)},
        {OK, 0x7F, ch(8)},   // Backspace as DEL
        {OK, L'\b', ch(8)},  // Backspace as ^H
        {OK, L'\t', ch(9)},
        {OK, 27, ch(27)},  // Esc
        {OK, 1, ch(1)},    // Ctrl+A
        {OK, 0, std::nullopt},
        {ERR, L'a', std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(key_from_terminal(c.status, c.code), c.key) << "code " << c.code;
}

// KEY_UP is 259 in ncurses, which is also the code point of ă, so only the status tells the two
// apart. F1 to F10 follow 58 + n, as F5 gives 63; F11 and F12 leave that run and have their own
// constants. Backspace and Enter may arrive as key codes too and must give the same 8 and 13 as
// their characters.
TEST(TerminalKeys, KeysWithoutACharacterAsZeroAndScanCode) {
    const std::vector<Case> cases = {
        {KEY_CODE_YES, KEY_UP, Key::extended(72)},
        {KEY_CODE_YES, KEY_DOWN, Key::extended(80)},
        {KEY_CODE_YES, KEY_LEFT, Key::extended(75)},
        {KEY_CODE_YES, KEY_RIGHT, Key::extended(77)},
        {KEY_CODE_YES, KEY_HOME, Key::extended(71)},
        {KEY_CODE_YES, KEY_END, Key::extended(79)},
        {KEY_CODE_YES, KEY_PPAGE, Key::extended(73)},
        {KEY_CODE_YES, KEY_NPAGE, Key::extended(81)},
        {KEY_CODE_YES, KEY_IC, Key::extended(82)},
        {KEY_CODE_YES, KEY_DC, Key::extended(83)},
        {KEY_CODE_YES, KEY_F(1), Key::extended(59)},
        {KEY_CODE_YES, KEY_F(5), Key::extended(63)},
        {KEY_CODE_YES, KEY_F(10), Key::extended(68)},
        {KEY_CODE_YES, KEY_F(11), Key::extended(scan::f11)},
        {KEY_CODE_YES, KEY_F(12), Key::extended(scan::f12)},
        {KEY_CODE_YES, KEY_BACKSPACE, ch(8)},
        {KEY_CODE_YES, KEY_ENTER, ch(13)},
        {KEY_CODE_YES, KEY_F(13), std::nullopt},
        {KEY_CODE_YES, KEY_MOUSE, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(key_from_terminal(c.status, c.code), c.key) << "key code " << c.code;
}

}  // namespace
