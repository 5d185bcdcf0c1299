#include "devices/terminal/terminal_picture.h"

#include <cstring>
#include <cwchar>

#include "text/cp866.h"

namespace devices::terminal {

using namespace console;
using namespace text;

Glyphs make_glyphs() {
    Glyphs glyphs{};
    for (std::size_t b = 0; b < glyphs.size(); ++b) {
        const auto ch = static_cast<wchar_t>(kCp866[b]);
        glyphs[b] = wcwidth(ch) == 1 ? ch : L'?';
    }
    return glyphs;
}

namespace {

ShownCell shown(wchar_t ch, int fg, int bg) {
    // A blank looks the same in every foreground: one form, fewer rewrites.
    if (ch == L' ' && bg == number_of(Colour::black)) return kBlank;
    return ShownCell{ch, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

}  // namespace

void picture_graphics(const Screen& s, const Glyphs& glyphs, Picture& out) {
    for (int row = 1; row <= kPictureRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            ShownCell& cell = out[picture_index(row, col)];
            if (const auto box = box_char(s, row, col)) {
                cell = shown(static_cast<wchar_t>(box->ch), box->colour, number_of(Colour::black));
            } else if (row <= kRows) {
                const GraphicsCell& written = s.cell(row, col);
                cell = shown(glyphs[written.ch], written.fg, number_of(Colour::black));
            } else {
                cell = kBlank;
            }
        }
    }
    if (s.typing_cell) {
        const CellPos at = *s.typing_cell;
        ShownCell& cell = out[picture_index(at.row, at.col)];
        const std::uint8_t fg = cell == kBlank ? number_of(Colour::black) : cell.fg;
        cell = ShownCell{cell.ch, inverted(fg), inverted(number_of(Colour::black))};
    }
}

void picture_text(const Screen& s, const Glyphs& glyphs, Picture& out) {
    out.fill(kBlank);
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const TextCell& t = s.text_cell(row, col);
            out[picture_index(row, col)] = shown(glyphs[t.ch], t.fg, t.bg);
        }
    }
}

// Whether two screens look the same on the terminal. The screen's version
// moves on every change, also on those the terminal does not show (a colour
// chosen, the cursor moved on the graphics screen), so this reads only what
// the terminal shows. With the same cells, pixels can differ only in the
// cells that hold lines and below the text rows; every other cell shows its
// character.
bool same_look(const Screen& a, const Screen& b) {
    if (a.mode != b.mode || a.typing_cell != b.typing_cell) return false;
    if (a.mode == Mode::text) {
        return a.cursor == b.cursor && std::memcmp(a.text.data(), b.text.data(), sizeof a.text) == 0;
    }
    if (std::memcmp(a.cells.data(), b.cells.data(), sizeof a.cells) != 0) return false;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            if (!a.cell(row, col).lines) continue;
            const auto x = static_cast<std::size_t>((col - 1) * kCellWidth);
            for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
                if (std::memcmp(a.pixels.data() + at, b.pixels.data() + at, kCellWidth) != 0) return false;
            }
        }
    }
    const std::size_t below = static_cast<std::size_t>(kTextAreaHeight) * kWidth;
    return std::memcmp(a.pixels.data() + below, b.pixels.data() + below, a.pixels.size() - below) == 0;
}

}  // namespace devices::terminal
