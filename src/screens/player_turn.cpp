// The player's turn: four values typed on the message line, scored in bulls
// and cows (game/scoring.h), written with the score as a line of the
// player's list; and the win.

#include <string_view>

#include "game/scoring.h"
#include "screens/board.h"
#include "screens/lines.h"
#include "screens/steps.h"
#include "texts/game_texts.h"

namespace screens {

namespace {

constexpr std::string_view kBeforeScore = "     ";

// The guess, five blanks, the bulls, "б и", the cows and "k".
void write_result_line(const GameState& g, Console& con) {
    for (int k = 1; k <= kPositions; ++k) con.print_number(g.guess[k]);
    con.print_text(kBeforeScore);
    con.print_number(g.bulls);
    con.print_text(texts::kBullsAnd);
    con.print_number(g.cows);
    con.print_text(texts::kCowsMark);
    con.end_line();
}

}  // namespace

Step player_turn(GameState& g, Console& con) {
    print_line_at(con, kMessageRow, kMessageCol, kClearForPrompt);
    // Each prompt is written over the one before; only the first clears.
    for (int k = 1; k <= kPositions; ++k) {
        con.set_cursor(kMessageRow, kMessageCol);
        g.guess[k] = con.store_or_overflow(con.input_number(texts::kGuessPrompts[static_cast<std::size_t>(k - 1)]));
    }
    con.set_cursor(g.player_row, g.player_col);
    if (game::score_guess(g)) return Step::win_ending;
    write_result_line(g, con);
    g.player_row = g.player_row + 1;
    g.turns_left = g.turns_left - 1;
    return Step::turn_control;
}

Step win_ending(GameState&, Console& con) { return show_ending(con, texts::kWinMessage); }

}  // namespace screens
