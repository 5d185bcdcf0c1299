// What the terminal device draws: the game's picture cell by cell, the
// reading aid's lines below it, the cursor, and the size notice while the
// terminal is too small.

#include "devices/terminal/terminal_device_class.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "aid/reading_aid.h"
#include "console/screen.h"
#include "devices/platform/say.h"
#include "devices/terminal/terminal_opening.h"
#include "devices/terminal/terminal_picture.h"
#include "text/cp866.h"

namespace devices::terminal {

using namespace console;
using namespace text;
using devices::platform::say;

namespace {

constexpr const char* kNoRoomForEnglish =
    "--english: this terminal has no line below the game's screen for the English, nor a title or status line "
    "for a note of it (80 x 40 shows the board's English)";

// The line-drawing character that stands for a box or block character (single and double lines alike).
const cchar_t* line_drawing(wchar_t ch) {
    switch (ch) {
        case L'\u2500':
        case L'\u2550': return WACS_HLINE;
        case L'\u2502':
        case L'\u2551': return WACS_VLINE;
        case L'\u250C':
        case L'\u2554': return WACS_ULCORNER;
        case L'\u2510':
        case L'\u2557': return WACS_URCORNER;
        case L'\u2514':
        case L'\u255A': return WACS_LLCORNER;
        case L'\u2518':
        case L'\u255D': return WACS_LRCORNER;
        case L'\u251C':
        case L'\u2560': return WACS_LTEE;
        case L'\u2524':
        case L'\u2563': return WACS_RTEE;
        case L'\u252C':
        case L'\u2566': return WACS_TTEE;
        case L'\u2534':
        case L'\u2569': return WACS_BTEE;
        case L'\u253C':
        case L'\u256C': return WACS_PLUS;
        case L'\u2588':
        case L'\u2580':
        case L'\u2584':
        case L'\u258C':
        case L'\u2590': return WACS_BLOCK;
        case L'\u2591':
        case L'\u2592':
        case L'\u2593': return WACS_CKBOARD;
        default: return nullptr;
    }
}

// "1 line", "2 columns and 1 line": what a terminal of `size` (lines, columns) lacks.
std::string shortfall(std::pair<int, int> size) {
    const auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    const int lines = kMinLines - size.first;
    const int columns = kMinColumns - size.second;
    if (columns <= 0) return count(lines, "line");
    if (lines <= 0) return count(columns, "column");
    return count(columns, "column") + " and " + count(lines, "line");
}

}  // namespace

void TerminalDevice::set_background() {
    attr_t attrs = A_NORMAL;
    int pair = 0;
    palette_.choose(kBlank.fg, kBlank.bg, attrs, pair);
    cchar_t blank{};
    const wchar_t space[2] = {L' ', L'\0'};
    setcchar(&blank, space, attrs, 0, &pair);
    wbkgrndset(stdscr, &blank);
}

void TerminalDevice::resized() {
    if (!large_enough()) {
        notice_size_ = {};
        draw();
        return;
    }
    // Everything again, from a cleared terminal.
    werase(stdscr);
    clearok(curscr, TRUE);
    shown_.fill(kUnknown);
    aid_shown_.clear();
    aid_scroll_ = 0;
    draw();
}

void TerminalDevice::draw() {
    if (!large_enough()) {
        draw_notice();
        return;
    }
    notice_size_ = {};
    const int bottom = english_ ? last_drawn_row() : kPictureRows;
    if (bottom != aid_top_) {
        // The aid's lines and the picture's trade the lines below the 25th.
        const auto below = static_cast<std::ptrdiff_t>(picture_index(kRows + 1, 1));
        std::fill(shown_.begin() + below, shown_.end(), kUnknown);
        aid_shown_.clear();
        aid_top_ = bottom;
    }
    const int lines = std::min(getmaxy(stdscr), bottom);
    for (int row = 1; row <= lines; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const std::size_t i = picture_index(row, col);
            if (wanted_[i] == shown_[i]) continue;
            put(row, col, wanted_[i]);
            shown_[i] = wanted_[i];
        }
    }
    if (english_) draw_aid();
    place_cursor();
    wrefresh(stdscr);
}

// The last line the screen draws: the 25th, or below it the last of
// pixel rows 400..479 that shows anything (the board's lower box).
int TerminalDevice::last_drawn_row() const {
    for (int row = kPictureRows; row > kRows; --row) {
        for (int col = 1; col <= kColumns; ++col) {
            if (wanted_[picture_index(row, col)] != kBlank) return row;
        }
    }
    return kRows;
}

// The reading aid on the lines below what the screen draws, never over
// it. Lines it has no room for are scrolled to with keys the game never
// reads (key_from_terminal gives it no key for them); a terminal with no
// line to spare shows a note of what the game waits on in its title or
// status line, or, without either, is said once on standard error.
void TerminalDevice::draw_aid() {
    const int room = getmaxy(stdscr) - aid_top_;
    if (room <= 0) {
        if (title_.available()) {
            title_.show(aid::note(aid_.lines()));
        } else if (!said_no_room_) {
            say(kNoRoomForEnglish);
            said_no_room_ = true;
        }
        return;
    }
    title_.remove();
    const std::vector<aid::Line> lines = aid::fit_lines(aid_.lines(), room, aid_scroll_);
    aid_shown_.resize(static_cast<std::size_t>(room) * kColumns, kUnknown);
    for (int i = 0; i < room; ++i) {
        const aid::Line* line = i < static_cast<int>(lines.size()) ? &lines[static_cast<std::size_t>(i)] : nullptr;
        std::size_t at = 0;
        for (int col = 1; col <= kColumns; ++col) {
            ShownCell cell = kBlank;
            if (line && at < line->text.size()) {
                cell.ch = static_cast<wchar_t>(decode_utf8(line->text, at));
                cell.fg = line->colour;
            }
            ShownCell& shown = aid_shown_[static_cast<std::size_t>(i) * kColumns + static_cast<std::size_t>(col - 1)];
            if (cell == shown) continue;
            put(aid_top_ + 1 + i, col, cell);
            shown = cell;
        }
    }
}

// Shift+Down and Shift+Up scroll the aid's lines by one, Shift+Page Down
// and Shift+Page Up by a terminal's worth. Whether the code was one of them.
bool TerminalDevice::scroll_aid(wint_t code) {
    const int page = std::max(getmaxy(stdscr) - aid_top_ - 1, 1);
    int by = 0;
    if (code == KEY_SF) by = 1;
    if (code == KEY_SR) by = -1;
    if (code == KEY_SNEXT) by = page;
    if (code == KEY_SPREVIOUS) by = -page;
    if (by == 0) return false;
    aid_scroll_ += by;
    draw();
    return true;
}

void TerminalDevice::put(int row, int col, const ShownCell& cell) {
    attr_t attrs = A_NORMAL;
    int pair = 0;
    palette_.choose(cell.fg, cell.bg, attrs, pair);
    cchar_t c{};
    if (const cchar_t* line = cell.ch > 0x7F && !locale_has(cell.ch) ? line_drawing(cell.ch) : nullptr) {
        // The terminal's own line-drawing set, where the locale's lacks the box character.
        wchar_t text[CCHARW_MAX + 1] = {};
        attr_t line_attrs = A_NORMAL;
        short line_pair = 0;
        getcchar(line, text, &line_attrs, &line_pair, nullptr);
        setcchar(&c, text, (line_attrs & A_ALTCHARSET) | attrs, 0, &pair);
    } else {
        const wchar_t text[2] = {cell.ch, L'\0'};
        setcchar(&c, text, attrs, 0, &pair);
    }
    mvwadd_wch(stdscr, row - 1, col - 1, &c);  // ERR in the bottom-right corner, yet written
}

// On the text screen the cursor shows where it stands; on the graphics
// screen it is hidden (the typing cell shows instead).
void TerminalDevice::place_cursor() {
    set_cursor_visible(text_cursor_.has_value());
    leaveok(stdscr, text_cursor_ ? FALSE : TRUE);
    if (text_cursor_) wmove(stdscr, text_cursor_->row - 1, text_cursor_->col - 1);
}

void TerminalDevice::set_cursor_visible(bool visible) {
    if (visible == cursor_visible_) return;
    curs_set(visible ? 1 : 0);
    cursor_visible_ = visible;
}

// While the terminal is too small: what size the game needs. The game
// is held behind it and drawn whole once the terminal is large enough.
void TerminalDevice::draw_notice() {
    const std::pair<int, int> size{getmaxy(stdscr), getmaxx(stdscr)};
    if (size == notice_size_) return;
    notice_size_ = size;
    shown_.fill(kUnknown);
    werase(stdscr);
    const std::string lines[] = {
        "bulls-cows needs a terminal",
        "of at least " + std::to_string(kMinColumns) + " x " + std::to_string(kMinLines) + ".",
        "This one is " + std::to_string(size.second) + " x " + std::to_string(size.first) + ":",
        shortfall(size) + " short. Make it",
        "larger (resize -s " + std::to_string(kMinLines) + " " + std::to_string(kMinColumns) + ",",
        "or the terminal's settings).",
    };
    int y = 0;
    for (const std::string& line : lines) mvwaddnstr(stdscr, y++, 0, line.c_str(), size.second);
    set_cursor_visible(false);
    leaveok(stdscr, TRUE);
    wrefresh(stdscr);
}

}  // namespace devices::terminal
