// Scoring a guess, the player's turn on the message line and in the list,
// and the win.

#include <gtest/gtest.h>

#include <string>

#include "game/scoring.h"
#include "game_run.h"
#include "screens/board.h"
#include "screens/lines.h"

using devices::headless::KeyScript;
using game::FourDigits;
using screens::Step;

namespace {

// The console and state as the board leaves them: graphics screen, colour
// 11, the player's list at (15, 48), and something on the message line.
struct Turn {
    explicit Turn(KeyScript keys, const FourDigits& secret, float turns = 5) : device(std::move(keys)), con(device) {
        con.set_screen_mode(console::Mode::graphics);
        con.set_colour(11, 0);
        g.secret = secret;
        g.player_row = 15;
        g.player_col = 48;
        g.turns_left = turns;
        screens::print_line_at(con, screens::kMessageRow, 1, std::string(70, '#'));
    }
    // Runs one step; the step after it, or nothing when the keys ran out.
    std::optional<Step> run(Step (*step)(game::GameState&, console::Console&)) {
        try {
            const Step next = step(g, con);
            con.present();
            return next;
        } catch (const console::ScriptEnded&) {
            con.present();
            return std::nullopt;
        }
    }
    std::string at(int r, int c, std::size_t length) const { return cells_text(con.screen(), r, c, length); }

    devices::headless::HeadlessDevice device;
    console::Console con;
    game::GameState g;
};

KeyScript typed(std::initializer_list<const char*> lines) {
    KeyScript keys;
    for (const char* l : lines) keys.line(l);
    return keys;
}

}  // namespace

TEST(Scoring, CountsEachPositionByItself) {
    const FourDigits secret = digits(4, 0, 7, 2);
    const struct {
        FourDigits guess;
        float bulls;
        float cows;
    } cases[] = {
        {digits(4, 2, 1, 7), 1, 2},  // the worked example
        {digits(2, 2, 2, 2), 1, 3},  // one secret value found at every position
        {digits(7, 7, 1, 3), 0, 2},          {digits(2, 4, 0, 7), 0, 4},
        {digits(0, 0, 0, 0), 1, 3},  // four empty entries, the secret holds 0
        {digits(9, 8, 6, 5), 0, 0},          {digits(4, 0, 7.5f, 2.5f), 2, 0},  // fractions never score
        {digits(-0.0f, 4, -1, 12), 0, 2},                                       // minus zero equals 0
        {digits(4, 0, 7, 2.0000002f), 3, 0},                                    // equality is exact
    };
    for (const auto& c : cases) {
        game::GameState g;
        g.secret = secret;
        g.guess = c.guess;
        g.bulls = 9;
        g.cows = 9;
        EXPECT_FALSE(game::score_guess(g));
        EXPECT_EQ(g.bulls, c.bulls) << c.guess[1] << c.guess[2] << c.guess[3] << c.guess[4];
        EXPECT_EQ(g.cows, c.cows) << c.guess[1] << c.guess[2] << c.guess[3] << c.guess[4];
    }
}

TEST(Scoring, ValuesOutsideTheDigitsScoreWhereTheSecretHoldsThem) {
    game::GameState g;
    g.secret = digits(-1, 10, 3, 5);
    g.guess = digits(10, -1, 3, 4);
    EXPECT_FALSE(game::score_guess(g));
    EXPECT_EQ(g.bulls, 1);
    EXPECT_EQ(g.cows, 2);
    g.guess = g.secret;
    EXPECT_TRUE(game::score_guess(g));
    EXPECT_EQ(g.bulls, 4);
    EXPECT_EQ(g.cows, 0);
}

TEST(PlayerTurn, ResultLineInTheListAndTheCountsMoveOn) {
    // "б и" is Cyrillic; the final "k" is the Latin letter.
    const struct {
        std::initializer_list<const char*> typed;
        const char* line;
    } cases[] = {
        {{"4", "2", "1", "7"}, " 4  2  1  7       1 б и 2 k"},
        {{"2", "4", "0", "7"}, " 2  4  0  7       0 б и 4 k"},
        {{"", "abc", "-3", "2.5"}, " 0  0 -3  2.5       1 б и 1 k"},
    };
    for (const auto& c : cases) {
        Turn turn(typed(c.typed), digits(4, 0, 7, 2));
        EXPECT_EQ(turn.run(screens::player_turn), Step::turn_control);
        const std::string line = c.line;
        EXPECT_EQ(turn.at(15, 48, 33).substr(0, line.size()), line);
        EXPECT_EQ(turn.g.player_row, 16);
        EXPECT_EQ(turn.g.turns_left, 4);
        EXPECT_EQ(turn.con.screen().cursor, (console::CellPos{16, 1}));
    }
    Turn turn(typed({"4", "2", "1", "7"}), digits(4, 0, 7, 2));
    turn.run(screens::player_turn);
    const auto& s = turn.con.screen();
    EXPECT_EQ(s.cell(15, 68).ch, 0xA1);  // б
    EXPECT_EQ(s.cell(15, 70).ch, 0xA8);  // и
    EXPECT_EQ(s.cell(15, 74).ch, 0x6B);  // k
}

TEST(PlayerTurn, LongNumbersWrapByTheFitRule) {
    // 123456 and 1000000 make the line too long for row 15 at column 48: the
    // number that no longer fits begins row 16.
    Turn turn(typed({"123456", "1000000", "3", "4"}), digits(4, 0, 7, 2));
    turn.run(screens::player_turn);
    EXPECT_EQ(turn.at(15, 48, 33), " 123456  1000000  3  4       0   ");
    EXPECT_EQ(turn.at(16, 1, 10), "б и 1 k   ");
}

TEST(PlayerTurn, PromptsOnTheMessageLineEachOverThePreviousOne) {
    Turn first(typed({"123456789"}), digits(4, 0, 7, 2));
    first.run(screens::player_turn);
    // 43 blanks clear columns 5 to 47; what stood further right stays.
    EXPECT_EQ(first.at(11, 1, 70),
              "####Введите вторую цифру:? 123456789" + std::string(11, ' ') + std::string(23, '#'));

    Turn all(typed({"1", "2", "3"}).type("4"), digits(4, 0, 7, 2));
    all.run(screens::player_turn);
    EXPECT_EQ(all.at(11, 5, 28), "Введите четвертую цифру:? 4 ");
    EXPECT_EQ(all.g.guess, digits(1, 2, 3, 0));  // the fourth not yet entered
}

TEST(PlayerTurn, AWinGoesToTheEndingWithoutTheRestOfTheTurn) {
    Turn turn(typed({"4", "0", "7", "2"}), digits(4, 0, 7, 2), 1);
    EXPECT_EQ(turn.run(screens::player_turn), Step::win_ending);
    EXPECT_EQ(turn.at(15, 48, 30), std::string(30, ' '));
    EXPECT_EQ(turn.g.player_row, 15);
    EXPECT_EQ(turn.g.turns_left, 1);
    EXPECT_EQ(turn.g.bulls, 4);
    // The cursor was placed on the list line before scoring.
    EXPECT_EQ(turn.con.screen().cursor, (console::CellPos{15, 48}));
}

TEST(WinEnding, MessageAfterFiftyThreeBlanksThenAKeyToTheMainMenu) {
    Turn waiting(KeyScript{}, digits(4, 0, 7, 2));
    EXPECT_EQ(waiting.run(screens::win_ending), std::nullopt);
    const std::string message = "На этот раз тебе повезло!!! Ты Выиграл...";
    EXPECT_EQ(waiting.at(11, 1, 70), "####" + message + std::string(53 - 41, ' ') + std::string(13, '#'));

    Turn pressed(KeyScript{}.type("x"), digits(4, 0, 7, 2));
    EXPECT_EQ(pressed.run(screens::win_ending), Step::start_up);
}

TEST(PlayerTurn, AGuessBeyondTheFloatRangeEndsWithTheErrorReport) {
    Turn turn(typed({"1", "-4E38"}), digits(4, 0, 7, 2));
    try {
        turn.run(screens::player_turn);
        FAIL() << "the turn went on";
    } catch (const console::ProgramEnd& end) {
        EXPECT_EQ(end.status, 6);
    }
}
