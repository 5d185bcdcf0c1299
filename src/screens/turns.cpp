// The turn sequence: who opens, the computer's opening line and its drawn
// guesses, the player's replies, the count of turns and the loss.

#include "game/four_digits.h"
#include "screens/board.h"
#include "screens/lines.h"
#include "screens/steps.h"
#include "texts/game_texts.h"

namespace screens {

namespace {

// One line of the computer's list: four numbers at its next row.
void write_computer_line(const GameState& g, Console& con, const FourDigits& digits) {
    con.set_cursor(g.computer_row, g.computer_col);
    for (int k = 1; k <= kPositions; ++k) con.print_number(digits[k]);
    con.end_line();
}

}  // namespace

Step start_turns(GameState& g, Console&) { return g.computer_starts == 1 ? Step::opening_guess : Step::player_turn; }

// 1, the coin, the player's first digit and the secret's first digit plus
// 1, always where the computer's list begins: its first guess is written
// over it.
Step opening_guess(GameState& g, Console& con) {
    con.set_cursor(kListTopRow, kComputerListCol);
    con.print_number(1);
    con.print_number(g.coin);
    con.print_number(g.player_number[1]);
    con.print_number(g.secret[1] + 1);
    con.end_line();
    g.turns_left = g.turns_left - 1;
    return Step::reply_prompt;
}

// The reply is not evaluated: it only seeds the computer's next guess, and
// it is kept into the next game.
Step reply_prompt(GameState& g, Console& con) {
    print_line_at(con, kMessageRow, kMessageCol, kClearForPrompt);
    con.set_cursor(kMessageRow, kMessageCol);
    g.reply = con.store_or_overflow(con.input_number(texts::kReplyPrompt));
    return Step::player_turn;
}

Step turn_control(GameState& g, Console&) { return g.turns_left != 0 ? Step::computer_turn : Step::final_reveal; }

Step computer_turn(GameState& g, Console& con) {
    g.computer_guess = game::draw_four_digits(game::Variant::guess, g, con);
    write_computer_line(g, con, g.computer_guess);
    g.computer_row = g.computer_row + 1;
    return Step::reply_prompt;
}

// The computer's last line is the player's own number.
Step final_reveal(GameState& g, Console& con) {
    write_computer_line(g, con, g.player_number);
    return Step::loss_ending;
}

Step loss_ending(GameState&, Console& con) { return show_ending(con, texts::kLossMessage); }

}  // namespace screens
