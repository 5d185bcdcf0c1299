// The level menu and the two instruction pages.

#include <array>
#include <string_view>

#include "screens/lines.h"
#include "screens/steps.h"
#include "texts/game_texts.h"

namespace screens {

namespace {

constexpr float kTurnsEasy = 9;
constexpr float kTurnsMedium = 7;
constexpr float kTurnsHard = 4;

// Both pages: body lines of 35 characters at column 24, trailing blanks included.
constexpr int kPageColumn = 24;
constexpr int kPageFirstRow = 3;

// The line count is deduced, so pages of different lengths share this: 10 lines would fill rows 3
// to 12.
template <std::size_t N>
void print_page_body(Console& con, const std::array<std::string_view, N>& lines) {
    int row = kPageFirstRow;
    for (const std::string_view line : lines) print_line_at(con, row++, kPageColumn, line);
}

void show_level_menu(Console& con) {
    con.clear_screen();
    con.set_colour(Colour::green);
    print_line_at(con, 10, 27, texts::kChooseLevel);
    con.set_colour(Colour::light_cyan);
    print_line_at(con, 12, 33, texts::kLevelEasy);
    print_line_at(con, 14, 33, texts::kLevelMedium);
    print_line_at(con, 16, 33, texts::kLevelHard);
    con.set_colour(Colour::cyan);
    print_line_at(con, 20, 18, texts::kReadInstructions);
}

void show_page_one(Console& con) {
    con.clear_screen();
    con.set_colour(Colour::light_red);
    print_line_at(con, 1, 32, texts::kPageOneHeading);
    con.set_colour(Colour::cyan);
    print_page_body(con, texts::kPageOne);
}

// Sets no colour: page one's cyan is still in force.
void show_page_two(Console& con) {
    con.clear_screen();
    print_page_body(con, texts::kPageTwo);
    print_line_at(con, 15, kPageColumn, texts::kSignOff);
}

}  // namespace

// The menu is drawn once, and keys are then polled until one matches; any other result just polls
// again without redrawing. The level choices set turns_left before registration, so the later
// steps find it ready: "3" gives 4 turns, "2" gives 7 and "1" gives 9.
Step level_menu(GameState& g, Console& con) {
    show_level_menu(con);
    for (;;) {
        g.last_key = con.poll_key();
        // Leaves turns_left alone: the pages lead back to this menu, where a level is still to be
        // chosen.
        if (g.last_key == "4") return Step::instruction_pages;
        if (g.last_key == "3") {
            g.turns_left = kTurnsHard;
            return Step::registration;
        }
        if (g.last_key == "2") {
            g.turns_left = kTurnsMedium;
            return Step::registration;
        }
        if (g.last_key == "1") {
            g.turns_left = kTurnsEasy;
            return Step::registration;
        }
        if (g.last_key == "q" || g.last_key == "Q") return Step::start_up;
    }
}

Step instruction_pages(GameState&, Console& con) {
    show_page_one(con);
    // Page two clears the screen first, so without this wait page one would vanish unread.
    wait_for_key(con);
    show_page_two(con);
    wait_for_key(con);
    // Entering the menu again clears page two and sets the menu's own colours.
    return Step::level_menu;
}

}  // namespace screens
