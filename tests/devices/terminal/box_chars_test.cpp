// The box-drawing characters the terminal shows for drawn lines, worked out
// from the pixels the console draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "devices/headless/headless_device.h"
#include "devices/terminal/box_chars.h"
#include "text/cp866.h"

namespace {

using namespace text::literals;
using devices::terminal::box_char;

struct Expected {
    int row;
    int col;
    char32_t ch;  // 0: the cell shows no box character
};

class BoxChars : public ::testing::Test {
protected:
    BoxChars() : device(devices::headless::KeyScript{}), con(device) { con.set_screen_mode(console::Mode::graphics); }

    const console::Screen& screen() const { return con.screen(); }

    std::string shown(int row, int col) const {
        const auto box = box_char(screen(), row, col);
        if (!box) return "none";
        std::string out;
        text::append_utf8(out, box->ch);
        return out;
    }

    void expect_cells(const std::vector<Expected>& cells) const {
        for (const auto& e : cells) {
            std::string want = "none";
            if (e.ch != 0) {
                want.clear();
                text::append_utf8(want, e.ch);
            }
            EXPECT_EQ(shown(e.row, e.col), want) << "row " << e.row << ", column " << e.col;
        }
    }

    // The board's lines: two boxes above, two below, each pair split in the
    // middle at x = 317.
    void draw_board_lines() {
        con.draw_box(0, 50, 634, 0);
        con.draw_line(317, 0, 317, 100);
        con.draw_box(0, 100, 634, 50);
        con.draw_box(0, 145, 634, 195);
        con.draw_box(0, 195, 634, 450);
        con.draw_line(317, 195, 317, 450);
    }

    devices::headless::HeadlessDevice device;
    console::Console con;
};

TEST_F(BoxChars, BoardReadsAsClosedBoxesWithTheirDividers) {
    draw_board_lines();
    expect_cells({
        // header box: y 0 (row 1) to 50 (row 4), x 0 (column 1) to 634 (column 80); divider x 317 (column 40)
        {1, 1, U'┌'},
        {1, 2, U'─'},
        {1, 39, U'─'},
        {1, 40, U'┬'},
        {1, 41, U'─'},
        {1, 80, U'┐'},
        {2, 1, U'│'},
        {2, 2, 0},
        {2, 40, U'│'},
        {2, 80, U'│'},
        // the edge the header and number boxes share
        {4, 1, U'├'},
        {4, 2, U'─'},
        {4, 40, U'┼'},
        {4, 80, U'┤'},
        {5, 40, U'│'},
        // the number box's bottom, y 100
        {7, 1, U'└'},
        {7, 40, U'┴'},
        {7, 80, U'┘'},
        // nothing between the boxes, nor right of x 634
        {8, 1, 0},
        {9, 40, 0},
        {2, 79, 0},
        // information box, y 145 (row 10) to 195 (row 13), then the list box to y 450
        {10, 1, U'┌'},
        {10, 40, U'─'},
        {10, 80, U'┐'},
        {11, 1, U'│'},
        {11, 40, 0},
        {13, 1, U'├'},
        {13, 40, U'┬'},
        {13, 80, U'┤'},
        {14, 40, U'│'},
        {25, 1, U'│'},
        {25, 40, U'│'},
        // below the text rows: y 450 falls in line 29
        {26, 1, U'│'},
        {26, 40, U'│'},
        {26, 80, U'│'},
        {26, 2, 0},
        {29, 1, U'└'},
        {29, 2, U'─'},
        {29, 40, U'┴'},
        {29, 80, U'┘'},
        {30, 1, 0},
        {30, 40, 0},
    });
}

TEST_F(BoxChars, WrittenCellsShowTheirTextUntilLinesAreDrawnAgain) {
    draw_board_lines();
    // As the header row is written: 17 characters from column 9, then two
    // print zones of spaces (columns 26 to 42) over the divider.
    con.set_cursor(2, 9);
    con.print_text("К о м п ь ю т е р"_cp866);
    con.next_zone();
    con.next_zone();
    // The written cell shows no line, and its neighbours lose their arm towards it.
    expect_cells({{2, 40, 0}, {1, 40, U'─'}, {3, 40, U'│'}, {2, 9, 0}});
    EXPECT_EQ(screen().cell(2, 40).ch, ' ');

    con.draw_line(317, 0, 317, 100);
    expect_cells({{2, 40, U'│'}, {1, 40, U'┬'}, {3, 40, U'│'}});

    // A letter written over a line hides it; a line drawn over a letter shows.
    con.set_cursor(2, 1);
    con.print_text("A");
    expect_cells({{2, 1, 0}, {1, 1, U'─'}, {3, 1, U'│'}});
    con.draw_line(0, 0, 0, 50);
    expect_cells({{2, 1, U'│'}, {1, 1, U'┌'}});
}

TEST_F(BoxChars, LinesEndingInsideACellOrAtTheEdgeGiveNoArm) {
    con.draw_line(4, 8, 20, 8);       // row 1: from inside column 1 to inside column 3
    con.draw_line(43, 2, 43, 12);     // inside one cell (row 1, column 6)
    con.draw_line(64, 7, 70, 7);      // inside one cell (row 1, column 9)
    con.draw_line(100, 20, 100, 60);  // column 13, from inside row 2 to inside row 4
    expect_cells({
        {1, 1, U'─'},
        {1, 2, U'─'},
        {1, 3, U'─'},
        {1, 4, 0},
        {1, 6, U'│'},
        {1, 9, U'─'},
        {2, 13, U'│'},
        {3, 13, U'│'},
        {4, 13, U'│'},
        {5, 13, 0},
    });
}

TEST_F(BoxChars, BoxOnTheScreenEdgesHasCornersAndNoArmsOutward) {
    con.draw_box(0, 0, 639, 479);
    expect_cells({{1, 1, U'┌'}, {1, 80, U'┐'}, {30, 1, U'└'}, {30, 80, U'┘'}, {15, 1, U'│'}, {30, 40, U'─'}});
}

TEST_F(BoxChars, LinesLyingSideBySideStayApart) {
    con.draw_line(0, 15, 100, 15);   // the last pixel row of row 1
    con.draw_line(0, 16, 100, 16);   // the first of row 2
    con.draw_line(160, 0, 160, 40);  // the first pixel column of column 21
    con.draw_line(159, 0, 159, 40);  // the last of column 20
    expect_cells({{1, 5, U'─'}, {2, 5, U'─'}, {2, 20, U'│'}, {2, 21, U'│'}});
}

TEST_F(BoxChars, CrossingLinesAndTheirColour) {
    con.draw_line(0, 40, 200, 40, 12);
    con.draw_line(100, 0, 100, 80, 12);
    const auto cross = box_char(screen(), 3, 13);
    ASSERT_TRUE(cross);
    EXPECT_EQ(cross->ch, U'┼');
    EXPECT_EQ(cross->colour, 12);
}

}  // namespace
