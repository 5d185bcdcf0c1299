// The player's turn: four values typed on the message line, scored in bulls
// and cows (game/scoring.h), written with the score as a line of the
// player's list; and the win.

#include <array>
#include <string_view>

#include "console/cp866.h"
#include "game/scoring.h"
#include "screens/board.h"
#include "screens/lines.h"
#include "screens/steps.h"

namespace screens {

using namespace console::literals;

namespace {

constexpr std::array<std::string_view, kPositions> kGuessPrompts = {
    "Введите первую цифру:"_cp866,
    "Введите вторую цифру:"_cp866,
    "Введите третью цифру:"_cp866,
    "Введите четвертую цифру:"_cp866,
};
constexpr std::string_view kBeforeScore = "     ";
constexpr auto kBullsAnd = "б и"_cp866;  // Cyrillic: б for bulls, и for and
constexpr std::string_view kCowsMark = "k";  // Latin k (0x6B), not the Cyrillic к
constexpr auto kWinMessage = "На этот раз тебе повезло!!! Ты Выиграл..."_cp866;

// The guess, five blanks, the bulls, "б и", the cows and "k".
void write_result_line(const GameState& g, Console& con) {
    for (int k = 1; k <= kPositions; ++k) con.print_number(g.guess[k]);
    con.print_text(kBeforeScore);
    con.print_number(g.bulls);
    con.print_text(kBullsAnd);
    con.print_number(g.cows);
    con.print_text(kCowsMark);
    con.end_line();
}

}  // namespace

Step player_turn(GameState& g, Console& con) {
    print_line_at(con, kMessageRow, kMessageCol, kClearForPrompt);
    // Each prompt is written over the one before; only the first clears.
    for (int k = 1; k <= kPositions; ++k) {
        con.set_cursor(kMessageRow, kMessageCol);
        g.guess[k] = con.store_or_overflow(con.input_number(kGuessPrompts[static_cast<std::size_t>(k - 1)]));
    }
    con.set_cursor(g.player_row, g.player_col);
    if (game::score_guess(g)) return Step::win_ending;
    write_result_line(g, con);
    g.player_row = g.player_row + 1;
    g.turns_left = g.turns_left - 1;
    return Step::turn_control;
}

Step win_ending(GameState&, Console& con) {
    return show_ending(con, kWinMessage);
}

}  // namespace screens
