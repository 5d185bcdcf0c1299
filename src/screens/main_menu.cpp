// Start-up with the main menu, the about page, the exit countdown and the farewell.

#include <string_view>

#include "screens/board.h"
#include "screens/lines.h"
#include "screens/steps.h"
#include "texts/game_texts.h"

namespace screens {

namespace {

constexpr int kCountdownFrom = 7;
constexpr long kCountdownPauseSteps = 100000;

}  // namespace

// Both endings, the about page and a cancelled exit come back here, so the list positions are
// reset for each new game. Other fields of the state keep their values.
Step start_up(GameState& g, Console& con) {
    con.clear_screen();
    con.reseed(con.clock_seconds());
    con.set_screen_mode(Mode::graphics);
    g.computer_row = kListTopRow;
    g.player_row = kListTopRow;
    g.computer_col = kComputerListCol;
    g.player_col = kPlayerListCol;
    print_line_at(con, 12, 30, texts::kMenuPlay);
    print_line_at(con, 14, 30, texts::kMenuAbout);
    print_line_at(con, 16, 30, texts::kMenuExit);
    // Any other key, or none, just polls again; last_key is overwritten on each pass.
    for (;;) {
        g.last_key = con.poll_key();
        if (g.last_key == "3") return Step::exit_countdown;
        if (g.last_key == "2") return Step::about_page;
        if (g.last_key == "1") return Step::level_menu;
    }
}

Step about_page(GameState&, Console& con) {
    con.clear_screen();
    con.set_colour(Colour::light_cyan);
    print_line_at(con, 10, 34, texts::kAboutHeading);
    con.set_colour(Colour::cyan);
    // The credits: one text in a block 28 columns wide at column 25, rows 12 to 20.
    int row = 12;
    for (const std::string_view line : texts::kCredits) print_line_at(con, row++, 25, line);
    wait_for_key(con);
    return Step::start_up;
}

// Shows 7 down to 0, eight numbers in all, each followed by a pause and one poll. The poll comes
// before the test for zero, so a key found after the 0 still cancels the exit.
Step exit_countdown(GameState& g, Console& con) {
    con.clear_screen();
    con.set_colour(Colour::white);
    print_line_at(con, 14, 30, texts::kAreYouSure);
    con.expect_key_to_stay();
    g.countdown = kCountdownFrom;
    for (;;) {
        // Set again on each pass because end_line moves the cursor on; each number is written over
        // the one before.
        con.set_cursor(14, 41);
        con.beep();
        con.set_colour(Colour::light_red);
        con.print_number(g.countdown);
        con.end_line();
        con.idle_steps(kCountdownPauseSteps);
        if (!con.poll_key().empty()) return Step::start_up;
        if (g.countdown == 0) return Step::farewell;
        g.countdown = g.countdown - 1;
    }
}

Step farewell(GameState&, Console& con) {
    con.clear_screen();
    con.set_screen_mode(Mode::text);
    print_line_at(con, 1, 1, texts::kFarewell);
    wait_for_key(con);
    // No step is returned after this, so the call must not come back: running off the end here
    // would be undefined behaviour.
    con.end_program(0);
}

}  // namespace screens
