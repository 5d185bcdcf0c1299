#include "devices/terminal/box_chars.h"

#include <array>

namespace devices::terminal {

using namespace console;

namespace {

// The directions a cell's lines go on into its neighbours.
enum Arm : unsigned { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

// The character for each set of arms. A lone arm reads as a straight line;
// no arm at all is decided by the shape of the lines (see shape_char).
constexpr std::array<char32_t, 16> kByArms = {
    0,     // none
    U'─',  // left
    U'─',  // right
    U'─',  // left, right
    U'│',  // up
    U'┘',  // left, up
    U'└',  // right, up
    U'┴',  // left, right, up
    U'│',  // down
    U'┐',  // left, down
    U'┌',  // right, down
    U'┬',  // left, right, down
    U'│',  // up, down
    U'┤',  // left, up, down
    U'├',  // right, up, down
    U'┼',  // all four
};

bool lit(const Screen& s, int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight && s.pixel(x, y) != 0; }

// Pixels that belong to a line running along the other axis.
bool runs_vertically(const Screen& s, int x, int y) { return lit(s, x, y - 1) && lit(s, x, y + 1); }
bool runs_horizontally(const Screen& s, int x, int y) { return lit(s, x - 1, y) && lit(s, x + 1, y); }

int left_x(int col) { return (col - 1) * kCellWidth; }
int top_y(int row) { return (row - 1) * kCellHeight; }

bool has_lit_pixel(const Screen& s, int row, int col) {
    for (int y = top_y(row); y < top_y(row) + kCellHeight; ++y) {
        for (int x = left_x(col); x < left_x(col) + kCellWidth; ++x) {
            if (s.pixel(x, y) != 0) return true;
        }
    }
    return false;
}

// Whether the cell's pixels show lines: on the text rows, lines drawn after
// the cell's last write; below them, where text never goes, any lit pixel.
bool holds_lines(const Screen& s, int row, int col) {
    if (row < 1 || row > kPictureRows || col < 1 || col > kColumns) return false;
    if (row <= kRows && !s.cell(row, col).lines) return false;
    return has_lit_pixel(s, row, col);
}

// Whether a line passes from pixel column x to x + 1 within the cell row
// starting at y0: two lit pixels side by side (or one step diagonally).
// Two vertical lines that merely lie side by side do not count.
bool crosses_between_columns(const Screen& s, int x, int y0) {
    for (int y = y0; y < y0 + kCellHeight; ++y) {
        if (!lit(s, x, y)) continue;
        for (int y2 = y - 1; y2 <= y + 1; ++y2) {
            if (y2 < y0 || y2 >= y0 + kCellHeight || !lit(s, x + 1, y2)) continue;
            if (runs_vertically(s, x, y) && runs_vertically(s, x + 1, y2)) continue;
            return true;
        }
    }
    return false;
}

// The same across the boundary between pixel rows y and y + 1.
bool crosses_between_rows(const Screen& s, int x0, int y) {
    for (int x = x0; x < x0 + kCellWidth; ++x) {
        if (!lit(s, x, y)) continue;
        for (int x2 = x - 1; x2 <= x + 1; ++x2) {
            if (x2 < x0 || x2 >= x0 + kCellWidth || !lit(s, x2, y + 1)) continue;
            if (runs_horizontally(s, x, y) && runs_horizontally(s, x2, y + 1)) continue;
            return true;
        }
    }
    return false;
}

// An arm needs a line that goes on into a neighbour that shows lines too: a
// line that ends inside the cell, or at the screen's edge, gives none.
unsigned arms_of(const Screen& s, int row, int col) {
    const int x0 = left_x(col), y0 = top_y(row);
    unsigned arms = 0;
    if (holds_lines(s, row, col - 1) && crosses_between_columns(s, x0 - 1, y0)) arms |= kLeft;
    if (holds_lines(s, row, col + 1) && crosses_between_columns(s, x0 + kCellWidth - 1, y0)) arms |= kRight;
    if (holds_lines(s, row - 1, col) && crosses_between_rows(s, x0, y0 - 1)) arms |= kUp;
    if (holds_lines(s, row + 1, col) && crosses_between_rows(s, x0, y0 + kCellHeight - 1)) arms |= kDown;
    return arms;
}

// Lines that stay inside the cell: a vertical stroke when they are taller
// than wide, a horizontal one otherwise.
char32_t shape_char(const Screen& s, int row, int col) {
    int min_x = kWidth, max_x = -1, min_y = kHeight, max_y = -1;
    for (int y = top_y(row); y < top_y(row) + kCellHeight; ++y) {
        for (int x = left_x(col); x < left_x(col) + kCellWidth; ++x) {
            if (s.pixel(x, y) == 0) continue;
            if (x < min_x) min_x = x;
            if (x > max_x) max_x = x;
            if (y < min_y) min_y = y;
            if (y > max_y) max_y = y;
        }
    }
    return max_y - min_y > max_x - min_x ? U'│' : U'─';
}

std::uint8_t main_colour(const Screen& s, int row, int col) {
    std::array<int, 16> count{};
    for (int y = top_y(row); y < top_y(row) + kCellHeight; ++y) {
        for (int x = left_x(col); x < left_x(col) + kCellWidth; ++x) ++count[s.pixel(x, y) & 15];
    }
    std::uint8_t best = 1;
    for (std::uint8_t c = 1; c < 16; ++c) {
        if (count[c] > count[best]) best = c;
    }
    return best;
}

}  // namespace

// A line drawn over a written character hides it: the cell shows what was
// drawn last, as the flag on the cell records.
std::optional<BoxChar> box_char(const Screen& s, int row, int col) {
    if (!holds_lines(s, row, col)) return std::nullopt;
    const unsigned arms = arms_of(s, row, col);
    const char32_t ch = arms == 0 ? shape_char(s, row, col) : kByArms[arms];
    return BoxChar{ch, main_colour(s, row, col)};
}

}  // namespace devices::terminal
