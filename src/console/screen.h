#pragma once
// The console's picture: the 640x480 16-colour graphics screen with its
// 80x25 grid of 8x16 text cells, and the 80x25 text screen. Devices read it
// to show it; only the console writes it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;
inline constexpr int kTextAreaHeight = kRows * kCellHeight;  // 400: rows below are never reached by text

enum class Mode { text = 0, graphics = 12 };

// The 16 standard colours, by number.
enum class Colour : std::uint8_t {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    light_grey,
    dark_grey,
    light_blue,
    light_green,
    light_cyan,
    light_red,
    light_magenta,
    yellow,
    white,
};
inline constexpr std::uint8_t number_of(Colour c) { return static_cast<std::uint8_t>(c); }
// The colour the typing cell shows for colour n: its inverse, 15 - n.
inline constexpr std::uint8_t inverted(std::uint8_t n) {
    return static_cast<std::uint8_t>(number_of(Colour::white) - n);
}

// A graphics-screen cell remembers what was last written into it, so that a
// device without pixels (the terminal) can show the character instead of the
// glyph's pixels. `ch == 0` means nothing was written since the last clear.
// `lines` is set when a line or box was drawn through the cell after that.
struct GraphicsCell {
    std::uint8_t ch = 0;
    std::uint8_t fg = 0;
    bool lines = false;
};

struct TextCell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = number_of(Colour::light_grey);
    std::uint8_t bg = number_of(Colour::black);
};

struct CellPos {
    int row = 1;  // 1..25
    int col = 1;  // 1..80
    bool operator==(const CellPos&) const = default;
};

struct Screen {
    Mode mode = Mode::text;
    std::array<std::uint8_t, kWidth * kHeight> pixels{};  // colour numbers 0..15
    std::array<GraphicsCell, kColumns * kRows> cells{};
    std::array<TextCell, kColumns * kRows> text{};
    CellPos cursor{};
    std::uint8_t fg = number_of(Colour::light_grey);  // text foreground
    std::uint8_t bg = number_of(Colour::black);       // text background on the text screen
    std::uint8_t palette0 = 0;                        // EGA palette value (0..63) shown for colour 0 and the border
    std::optional<CellPos> typing_cell;               // shown inverted() while a line is typed (graphics screen)
    std::uint64_t version = 0;                        // bumped on every change; devices present when it moved

    std::uint8_t& pixel(int x, int y) { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
    std::uint8_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
    GraphicsCell& cell(int row, int col) { return cells[index(row, col)]; }
    const GraphicsCell& cell(int row, int col) const { return cells[index(row, col)]; }
    TextCell& text_cell(int row, int col) { return text[index(row, col)]; }
    const TextCell& text_cell(int row, int col) const { return text[index(row, col)]; }

    // The character cell (row, col) shows, in code page 866, on the screen of
    // the mode set: on the graphics screen the one last written into it, and
    // a blank where nothing was written.
    std::uint8_t shown_char(int row, int col) const {
        const std::uint8_t ch = mode == Mode::graphics ? cell(row, col).ch : text_cell(row, col).ch;
        return ch == 0 ? ' ' : ch;
    }
    // The foreground colour of that cell, on the screen of the mode set.
    std::uint8_t shown_fg(int row, int col) const {
        return mode == Mode::graphics ? cell(row, col).fg : text_cell(row, col).fg;
    }

    static std::size_t index(int row, int col) {
        return static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(col - 1);
    }
};

// What the screen shows as text: 25 lines of 80 characters in UTF-8, each
// ending in '\n'.
std::string to_string(const Screen& screen);

}  // namespace console
