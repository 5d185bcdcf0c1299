#pragma once
// The reading aid: the English of what the console shows at this moment,
// worked out from the screen alone (the characters of its text grid) and
// the table of the game's texts. It only reads the screen, so whatever
// shows it, the game's own screen, timing, keys and recording stay as they are.

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"

namespace aid {

// The aid's lines are as wide as the game's screen...
inline constexpr int kLineWidth = console::kColumns;
// ...and never more than this many: the first instruction page and its hint
// need them all.
inline constexpr int kMostLines = 14;

struct Line {
    std::string text;     // UTF-8, at most kLineWidth characters
    std::uint8_t colour;  // the colour the game shows the text it translates in
    // What the game waits on now (the prompt, the message a key leaves, the
    // error report) and the hint of what a key does there: a device short
    // of room shows these first.
    bool live = false;
};

// The lines' shape: how many characters a line holds and how many lines
// there are at most (a window's strip beside the picture is narrower and
// taller than the one under it).
struct Shape {
    int columns = kLineWidth;
    int lines = kMostLines;
};

struct Reading {
    std::vector<Line> lines;
    // Cyrillic letters on the screen that no text of the table accounts for.
    int untranslated = 0;
};

// The English of the texts on the screen, top to bottom: each row's texts on
// a line, a page's text in paragraphs, the bottom line of the player's list
// in words, then what a key does at this wait and what the board's lists
// hold; all wrapped to the shape's columns and cut to its lines.
Reading read_screen(const console::Screen& screen, Shape shape = {});

// The English of the console's error report on the screen, if it shows one.
std::string report_english(const console::Screen& screen);

// The lines a device shows in `room` lines (at least 1), the aid's own lines
// scrolled by `scroll` (kept within its bounds). When all fit, they are shown
// as they are; else what the game waits on comes first, then the rest, and
// the last of the room (of 3 or more) says how to scroll to what is hidden.
std::vector<Line> fit_lines(const std::vector<Line>& lines, int room, int& scroll);

// The lines as one line, for a place that holds no more (a terminal's
// title): what the game waits on and what a key does first, then the rest.
std::string note(const std::vector<Line>& lines);

// The lines as one text, a '\n' after each.
std::string plain_text(const std::vector<Line>& lines);

// Follows the screens a device is shown: works the English out again only
// when the characters or their colours changed.
class Reader {
public:
    explicit Reader(Shape shape = {}) : shape_(shape) {}
    // Returns whether the lines changed.
    bool update(const console::Screen& screen);
    const std::vector<Line>& lines() const { return lines_; }

private:
    Shape shape_;
    std::string seen_;  // the characters and colours the lines were worked out from
    std::vector<Line> lines_;
};

}  // namespace aid
