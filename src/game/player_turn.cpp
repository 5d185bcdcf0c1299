// The player's turn: four values typed on the message line, scored in bulls
// and cows, written with the score as a line of the player's list; and the
// win.

#include "game/player_turn.h"

#include <array>
#include <string_view>

#include "console/cp866.h"
#include "game/board.h"
#include "game/steps.h"

namespace game {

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

// Whether the secret holds the value at a position other than `position`.
bool found_elsewhere(const GameState& g, int position) {
    for (int k = 1; k <= kPositions; ++k) {
        if (k != position && g.guess[position] == g.secret[k]) return true;
    }
    return false;
}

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

bool score_guess(GameState& g) {
    g.bulls = 0;
    g.cows = 0;
    for (int k = 1; k <= kPositions; ++k) {
        if (found_elsewhere(g, k)) g.cows = g.cows + 1;
    }
    for (int k = 1; k <= kPositions; ++k) {
        if (g.guess[k] == g.secret[k]) g.bulls = g.bulls + 1;
    }
    return g.guess == g.secret;
}

Step player_turn(GameState& g, Console& con) {
    print_line_at(con, kMessageRow, kMessageCol, kClearForPrompt);
    // Each prompt is written over the one before; only the first clears.
    for (int k = 1; k <= kPositions; ++k) {
        con.set_cursor(kMessageRow, kMessageCol);
        g.guess[k] = con.store(con.input_number(kGuessPrompts[static_cast<std::size_t>(k - 1)]));
    }
    con.set_cursor(g.player_row, g.player_col);
    if (score_guess(g)) return Step::win_ending;
    write_result_line(g, con);
    g.player_row = g.player_row + 1;
    g.turns_left = g.turns_left - 1;
    return Step::turn_control;
}

Step win_ending(GameState&, Console& con) {
    return show_ending(con, kWinMessage);
}

}  // namespace game
