// Whole games on the headless device: the board, the coin toss, the turns
// and both endings.
//
// The clock is scripted up to the coin toss: with the player's number
// 1 2 3 4 and four readings of 28.0 the secret is 5 2 3 1, and the coin's
// reading decides heads or tails. The computer's guesses are drawn from the
// virtual clock after that; the tests read them from the game state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/chance.h"
#include "console/number_format.h"
#include "game_run.h"

using devices::headless::KeyScript;
using game::FourDigits;
using screens::Step;

namespace {

// A reading whose toss is within 2^-26 of 0.5: the coin is exactly 0.5.
constexpr double kHalfCoinReading = 47235.98046875;

const std::string kLossMessage = "Похоже,тебе надобно еще потренироваться,СЫНОК!!!";
const std::string kWinMessage = "На этот раз тебе повезло!!! Ты Выиграл...";
const std::string kToss = "Орел или решка? (1-орел/0-решка)";
const std::string kMissLine = " 9  9  9  9       0 б и 0 k";  // 9 9 9 9 against 5 2 3 1
// 27 columns wide, which is the width the tests read from column 48 of the player's list.
const std::string kPlayerNumber = " 1  2  3  4 ";

// The rest of a game the player never wins: `turns` player's turns, each
// after a reply except the first when the player opens.
KeyScript& losing_turns(KeyScript& keys, int turns, bool player_opens, const char* reply = "40") {
    for (int t = 0; t < turns; ++t) {
        // The reply answers the computer's guess that came before this turn. With 3 turns the
        // player types 2 replies when opening and 3 when the computer opens. A reply too many or
        // too few would shift the keys that follow into the wrong prompts.
        if (t > 0 || !player_opens) keys.line(reply);
        guess(keys, "9999");
    }
    return keys;
}

// The digits are indexed from 1 to 4, and each is printed with a blank on either side: 5 2 3 1
// gives " 5  2  3  1 ", the 12 columns a line of the computer's list takes.
std::string line_of(const FourDigits& f) {
    std::string s;
    for (int k = 1; k <= 4; ++k) s += console::format_number(f[k]);
    return text::utf8_from_cp866(s);
}

// What the steps saw as they started.
struct Watch {
    int reply_prompts = 0;
    int start_ups = 0;
    std::vector<FourDigits> drawn;         // computer guesses, in order
    // Taken during the run because the first drawn guess later replaces the opening line on row
    // 15.
    std::string list_start_at_first_turn;  // (15, 12) when the first player's turn starts
    std::vector<game::GameState> at_board;
    std::vector<game::GameState> at_start_turns;
    std::vector<float> reply_at_computer_turn;
    Step last = Step::start_up;
};

// The observer runs as a step starts, so what a step produced is read at the start of the one
// after it. It keeps references to both arguments, which must outlive the run.
screens::StepObserver watching(Watch& w, GameRun& run) {
    return [&w, &run](Step step) {
        // The last step was the computer's turn, so its guess is complete in the state by now.
        // Reading it when that turn starts would give the guess before it.
        if (w.last == Step::computer_turn) w.drawn.push_back(run.state.computer_guess);
        if (step == Step::reply_prompt) ++w.reply_prompts;
        if (step == Step::start_up) ++w.start_ups;
        if (step == Step::board) w.at_board.push_back(run.state);
        if (step == Step::start_turns) w.at_start_turns.push_back(run.state);
        if (step == Step::computer_turn) w.reply_at_computer_turn.push_back(run.state.reply);
        if (step == Step::player_turn && w.list_start_at_first_turn.empty())
            w.list_start_at_first_turn = run.at(15, 12, 12);
        // Must stay last: the check for a finished computer's turn above needs the previous step,
        // not this one.
        w.last = step;
    };
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// An 80-column row in UTF-8 with texts at their columns, blanks elsewhere.
std::string row_with(std::initializer_list<std::pair<int, std::string>> texts) {
    // The row is built in cp866, where one byte is one column, so column 43 is byte 42. In UTF-8 a
    // Cyrillic letter takes two bytes and would push the later texts out of place.
    std::string bytes(80, ' ');
    for (const auto& [col, text] : texts) {
        const std::string cp = text::cp866_from_utf8(text);
        bytes.replace(static_cast<std::size_t>(col - 1), cp.size(), cp);
    }
    return text::utf8_from_cp866(bytes);
}

// The boxes' and dividers' pixels.
bool on_board_line(int x, int y) {
    const bool across = x >= 0 && x <= 634;
    if (across && (y == 0 || y == 50 || y == 100 || y == 145 || y == 195 || y == 450)) return true;
    const bool upper = y >= 0 && y <= 100;
    const bool lower = y >= 145 && y <= 450;
    if ((x == 0 || x == 634) && (upper || lower)) return true;
    return x == 317 && (upper || (y >= 195 && y <= 450));
}

}  // namespace

TEST(Board, TextsAtTheirRowsAndColumnsAndNothingElse) {
    KeyScript keys;
    GameRun run(to_board(keys, "1"));
    run.device.script_clock(clock_for_game(coin_reading(true)));
    run.run();
    // No end is recorded because the run merely stops when the keys run out, here with the game
    // waiting for the call of the coin.
    ASSERT_FALSE(run.end);
    EXPECT_EQ(run.state.secret, (FourDigits{{5, 2, 3, 1}}));
    std::string expected;
    // The whole screen is compared, so a stray character on any row fails the test as surely as a
    // missing text.
    for (int r = 1; r <= 25; ++r) {
        if (r == 2)
            expected += row_with({{9, "К о м п ь ю т е р"}, {43, "Vasya"}});
        else if (r == 5)
            expected += row_with({{9, "Мое число:? ? ? ?"}, {43, "Ваше число: 1  2  3  4 "}});
        else if (r == 8)
            expected += row_with({{30, "Информационный экран:"}});
        else if (r == 11)
            expected += row_with({{5, kToss}});
        else
            expected += blanks(80);
        expected += '\n';
    }
    EXPECT_EQ(run.text(), expected);
    // Colour 11 where written, the blanks of the two print zones included.
    const std::string dots(80, '.');
    // A 'b' is colour 11 and a dot is a cell not written. On row 2 the colour runs from column 9
    // to 47, the end of "Vasya", which is 39 cells. On row 5 it runs from 9 to 65, which is 57.
    EXPECT_EQ(run.colours(2), dots.substr(0, 8) + std::string(39, 'b') + dots.substr(0, 33));
    EXPECT_EQ(run.colours(5), dots.substr(0, 8) + std::string(57, 'b') + dots.substr(0, 15));
    EXPECT_EQ(run.colours(8), dots.substr(0, 29) + std::string(21, 'b') + dots.substr(0, 30));
    EXPECT_EQ(run.colours(11), dots.substr(0, 4) + std::string(32, 'b') + dots.substr(0, 44));
    // Printing the question on row 11 leaves the cursor at the start of the row below.
    EXPECT_EQ(run.con.screen().cursor, (console::CellPos{12, 1}));
}

TEST(Board, BoxesAndDividersInWhiteAtTheirPixels) {
    KeyScript keys;
    GameRun run(to_board(keys, "1"));
    run.device.script_clock(clock_for_game(coin_reading(true)));
    run.run();
    const console::Screen& s = run.con.screen();
    int wrong = 0;
    std::string first;
    for (int y = 0; y < console::kHeight; ++y) {
        for (int x = 0; x < console::kWidth; ++x) {
            // A text cell is 8 by 16 pixels, so the pixel 317,20 belongs to row 2, column 40. That
            // cell holds a blank of the print zone, whose character is not 0.
            const int colour = s.pixel(x, y);
            // Lines are white; the texts light cyan, and only inside written cells.
            const bool in_text = y < console::kTextAreaHeight && s.cell(y / 16 + 1, x / 8 + 1).ch != 0;
            // The line test comes first: where a written cell and a line meet, as at column 40 of
            // rows 2 and 5, the pixel must be white.
            const bool ok = on_board_line(x, y) ? colour == 15 : (colour == 0 || (colour == 11 && in_text));
            // The count goes up for each wrong pixel, but the text is built just for the first,
            // when the count was still 0.
            if (!ok && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(colour);
        }
    }
    EXPECT_EQ(wrong, 0) << "first: " << first;
}

TEST(Board, LongNamesAndTheEmptyName) {
    // From column 43, 38 characters end exactly at column 80. One more does not fit, and the whole
    // name moves to column 1 of row 3.
    const std::string name38(38, 'n');
    const std::string name39(39, 'n');
    const struct {
        std::string name;
        std::string row2;
        std::string row3;
    } cases[] = {
        {name38, row_with({{9, "К о м п ь ю т е р"}, {43, name38}}), blanks(80)},
        {name39, row_with({{9, "К о м п ь ю т е р"}}), row_with({{1, name39}})},
        {"", row_with({{9, "К о м п ь ю т е р"}}), blanks(80)},
    };
    for (const auto& c : cases) {
        KeyScript keys;
        GameRun run(to_board(keys, "1", c.name.c_str()));
        run.device.script_clock(clock_for_game(coin_reading(true)));
        run.run();
        EXPECT_EQ(run.row(2), c.row2) << c.name.size();
        EXPECT_EQ(run.row(3), c.row3) << c.name.size();
        // The pixel lies in row 2, column 40, among the blanks printed between the two texts, so
        // the divider must have been drawn after them.
        EXPECT_EQ(run.con.screen().pixel(317, 20), 15) << "the divider drawn again after row 2";
    }
}

// 9 8 1 0 at the clock 300: the secret's repairs could never end, and the
// board follows its first four readings.
TEST(Board, ASecretThatCouldNeverBeRepairedShowsTheBoardAtOnce) {
    KeyScript keys;
    keys.type("1").type("1").line("x");
    guess(keys, "9810").type(" ");
    devices::headless::HeadlessOptions options;
    // This test scripts no readings: the secret is drawn from the virtual clock, which starts at
    // 300.
    options.start_clock = 300;
    GameRun run(keys, options);
    double board_at = 0;
    double toss_at = 0;
    // Both times are taken as a step starts, so their difference is the time the board step took.
    // Endless or long repairs would show up as virtual seconds here.
    run.run([&](Step step) {
        if (step == Step::board) board_at = run.device.now();
        if (step == Step::coin_toss) toss_at = run.device.now();
    });
    // Both sides are UTF-8 and the four blanks take one byte each, so the length in bytes cuts the
    // row right after the question.
    EXPECT_EQ(run.row(11).substr(0, 4 + kToss.size()), "    " + kToss);
    EXPECT_LT(toss_at - board_at, 0.01) << "virtual seconds drawing the secret";
}

TEST(CoinToss, TheCallAgainstTheCoinDecidesWhoOpens) {
    // A coin of 1 is heads. The player opens when the call equals the coin, and then
    // computer_starts is 0; otherwise it is 1.
    const struct {
        double coin_reading;
        float coin;
        const char* call;
        std::string message;
        float computer_starts;
    } cases[] = {
        {coin_reading(true), 1, "1", "Ну что ж,я думаю ты можешь начать первым!", 0},
        {coin_reading(false), 0, "1", "Пожалуй я начну первым!Xa-xa-xa!!!", 1},
        {coin_reading(false), 0, "0", "Черт!Мне не повезло!!!Начинай...", 0},
        {coin_reading(true), 1, "0", "Похоже,ты обломался:я НАЧИНАЮ!!!", 1},
        // Exactly 0.5 goes to tails.
        {kHalfCoinReading, 0, "0", "Черт!Мне не повезло!!!Начинай...", 0},
        {kHalfCoinReading, 0, "1", "Пожалуй я начну первым!Xa-xa-xa!!!", 1},
    };
    for (const auto& c : cases) {
        KeyScript keys;
        to_board(keys, "1");
        // Keys other than the one-character "1" and "0" change nothing.
        keys.type("2").type("a").enter().key(console::Key::extended(console::scan::left)).type(c.call);
        GameRun run(keys);
        run.device.script_clock(clock_for_game(c.coin_reading));
        // With a 1 already there, the cases that expect 0 pass only if the toss itself writes the
        // 0.
        run.state.computer_starts = 1;  // left from an earlier game
        run.run();
        EXPECT_EQ(run.state.coin, c.coin) << c.message;
        EXPECT_EQ(run.state.computer_starts, c.computer_starts) << c.message;
        // Every message covers the question.
        EXPECT_EQ(run.at(11, 5, 41), c.message + blanks(41 - text::cp866_from_utf8(c.message).size()));
    }
}

TEST(CoinToss, TheLaughIsInLatinLetters) {
    KeyScript keys;
    GameRun run(to_board(keys, "1").type("1"));
    run.device.script_clock(clock_for_game(coin_reading(false)));
    run.run();
    std::string bytes;
    // The message starts at column 5 and has 23 characters before the laugh, which puts the laugh
    // at columns 28 to 35. The raw cell codes are compared because the Latin and Cyrillic letters
    // look alike on the screen.
    for (int c = 28; c < 36; ++c) bytes += static_cast<char>(run.con.screen().cell(11, c).ch);
    EXPECT_EQ(bytes, "Xa-xa-xa");
}

TEST(CoinToss, ExactlyHalfIsTheFixtureItClaims) {
    console::Chance chance;
    chance.reseed(kHalfCoinReading);
    // The cast matters: the double is merely close to 0.5, and rounding to float makes it exactly
    // 0.5f.
    EXPECT_EQ(static_cast<float>(chance.random_next()), 0.5f);
}

// Three levels, either side opening, the player never finding the secret.
TEST(Game, TurnTableOfEveryLevelAndOpener) {
    const struct {
        const char* level;
        int turns;
        bool player_opens;
    } cases[] = {
        {"1", 9, true}, {"1", 9, false}, {"2", 7, true}, {"2", 7, false}, {"3", 4, true}, {"3", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level +
                     (c.player_opens ? ", the player opens" : ", the computer opens"));
        // The computer's opening uses up one of the turns. On level 3 the player has 4 turns when
        // opening and 3 otherwise.
        const int player_turns = c.player_opens ? c.turns : c.turns - 1;
        KeyScript keys;
        // The coin is heads throughout, so the call "1" wins the toss and "0" loses it. The blank
        // is the key that leads on from the toss.
        to_board(keys, c.level).type(c.player_opens ? "1" : "0").type(" ");
        losing_turns(keys, player_turns, c.player_opens);
        GameRun run(keys);
        run.device.script_clock(clock_for_game(coin_reading(true)));
        Watch w;
        run.run(watching(w, run));
        ASSERT_FALSE(run.end);

        // The lists start at row 15. With 3 player's turns the misses fill rows 15 to 17, the
        // drawn guesses rows 15 and 16, and the reveal row 17.
        const int last_row = 14 + player_turns;
        for (int r = 15; r <= last_row; ++r) EXPECT_EQ(run.at(r, 48, 27), kMissLine) << "row " << r;
        EXPECT_EQ(run.at(last_row + 1, 48, 27), blanks(27));
        // No guess is drawn after the last player's turn, where the reveal takes its place. An
        // assertion, because the loop below indexes the guesses.
        ASSERT_EQ(static_cast<int>(w.drawn.size()), player_turns - 1);
        for (int i = 0; i < player_turns - 1; ++i)
            EXPECT_EQ(run.at(15 + i, 12, 12), line_of(w.drawn[i])) << "row " << 15 + i;
        EXPECT_EQ(run.at(last_row, 12, 12), kPlayerNumber) << "the reveal";
        EXPECT_EQ(run.at(last_row + 1, 12, 12), blanks(12));
        // The same for both openers: on level 3 it is 3 drawn guesses, or the opening line and 2
        // drawn ones.
        EXPECT_EQ(w.reply_prompts, c.turns - 1);
        // The 5 columns after the message are checked too, so nothing of an earlier text may
        // remain there.
        EXPECT_EQ(run.at(11, 5, 53), kLossMessage + blanks(53 - 48));
        EXPECT_EQ(run.state.turns_left, 0);
        EXPECT_EQ(run.state.computer_row, last_row);
        // The opening line: 1, the coin, the player's first digit, the secret's plus 1.
        if (!c.player_opens) {
            EXPECT_EQ(w.list_start_at_first_turn, " 1  1  1  6 ");
        }
    }
}

TEST(Game, OpeningLineShowsTheCoinOfALostCall) {
    // The call is heads and the coin is tails, so the computer opens. The one reply "0" takes the
    // game to the first digit of the player's first guess, where the keys end.
    KeyScript keys;
    to_board(keys, "3").type("1").type(" ").line("0");
    GameRun run(keys);
    run.device.script_clock(clock_for_game(coin_reading(false)));
    run.run();
    EXPECT_EQ(run.at(15, 12, 12), " 1  0  1  6 ");
    EXPECT_EQ(run.state.turns_left, 3);
    EXPECT_EQ(run.at(11, 5, 43), "Введите первую цифру:? " + blanks(20));
}

TEST(Game, WinOnTheLastTurnRevealsNothing) {
    KeyScript keys;
    to_board(keys, "3").type("1").type(" ");
    // Three misses with the replies between them, then "11" as the reply to the third drawn guess.
    // The winning number is thus the fourth and last turn of level 3.
    losing_turns(keys, 3, true, "0").line("11");
    guess(keys, "5231");
    GameRun run(keys);
    run.device.script_clock(clock_for_game(coin_reading(true)));
    Watch w;
    run.run(watching(w, run));
    EXPECT_EQ(run.at(11, 5, 53), kWinMessage + blanks(53 - 41));
    for (int r = 15; r <= 17; ++r) EXPECT_EQ(run.at(r, 48, 27), kMissLine);
    EXPECT_EQ(run.at(18, 48, 27), blanks(27)) << "no line for the winning guess";
    EXPECT_EQ(run.at(18, 12, 12), blanks(12)) << "no reveal";
    EXPECT_EQ(w.drawn.size(), 3u);
    // The win leaves the game before the turn is counted off or the row moved on: 1 turn is left
    // and the player's row is still 18.
    EXPECT_EQ(run.state.turns_left, 1);
    EXPECT_EQ(run.state.player_row, 18);
}

TEST(Game, TwoGamesInARow) {
    // The first: the computer opens, the player wins at once after replying 21.
    KeyScript keys;
    to_board(keys, "3").type("0").type(" ").line("21");
    guess(keys, "5231").type(" ");
    // The second: the player opens and loses.
    to_board(keys, "3").type("1").type(" ");
    losing_turns(keys, 4, true, "0");
    GameRun run(keys);
    std::vector<double> clock = clock_for_game(coin_reading(true));
    // Each game takes its own set of readings for the secret and the coin, so two games in a row
    // need the set twice.
    for (const double r : clock_for_game(coin_reading(true))) clock.push_back(r);
    run.device.script_clock(clock);
    Watch w;
    run.run(watching(w, run));
    ASSERT_EQ(w.at_board.size(), 2u);
    ASSERT_EQ(w.at_start_turns.size(), 2u);
    EXPECT_EQ(w.at_start_turns[0].computer_starts, 1);
    EXPECT_EQ(w.at_start_turns[1].computer_starts, 0) << "the toss clears it";
    // These states were taken as the board step started, so the rows and columns must be back at
    // their first values before the board is drawn.
    for (const auto& g : w.at_board) {
        EXPECT_EQ(g.computer_row, 15);
        EXPECT_EQ(g.player_row, 15);
        EXPECT_EQ(g.computer_col, 12);
        EXPECT_EQ(g.player_col, 48);
    }
    EXPECT_EQ(w.at_board[1].reply, 21);
    ASSERT_FALSE(w.reply_at_computer_turn.empty());
    // The first game ends before any computer's turn, so entry 0 belongs to the second game. The
    // player opens that one, and no reply has been typed in it yet.
    EXPECT_EQ(w.reply_at_computer_turn[0], 21) << "the first guess of the second game uses the reply of the first";
    // The second game's lists start again at row 15.
    for (int r = 15; r <= 18; ++r) EXPECT_EQ(run.at(r, 48, 27), kMissLine);
    EXPECT_EQ(run.at(18, 12, 12), kPlayerNumber);
    EXPECT_EQ(run.at(11, 5, 48), kLossMessage);
}

TEST(Game, EitherEndingGoesBackToTheMainMenuOnAKey) {
    for (const bool win : {true, false}) {
        KeyScript keys;
        to_board(keys, "3").type("1").type(" ");
        if (win) {
            guess(keys, "5231");
        } else {
            losing_turns(keys, 4, true);
        }
        keys.type(" ");
        GameRun run(keys);
        run.device.script_clock(clock_for_game(coin_reading(true)));
        Watch w;
        run.run(watching(w, run));
        // The first start is that of the program, the second comes from the key pressed after the
        // ending.
        EXPECT_EQ(w.start_ups, 2) << (win ? "win" : "loss");
        EXPECT_EQ(run.at(12, 30, 14), "1.Начать Игру!");
    }
}

TEST(Game, AReplyBeyondTheFloatRangeEndsWithTheErrorReport) {
    KeyScript keys;
    // 1E39 is a valid double but is above the largest float, about 3.4e38.
    to_board(keys, "3").type("0").type(" ").line("1E39");
    GameRun run(keys);
    run.device.script_clock(clock_for_game(coin_reading(true)));
    run.run();
    ASSERT_TRUE(run.end);
    EXPECT_EQ(run.end->status, 6);
    EXPECT_EQ(run.end->report, "Error 6  at pgm-ctr: 12 ");
}

TEST(Game, RepliesOfMinusZeroDrawAlikeHoweverTyped) {
    // The seed of position 4 is reply / clock: minus zero gives other bits
    // than plus zero, so every way of typing minus zero must store it alike.
    const auto guesses_after = [](const char* reply) {
        KeyScript keys;
        to_board(keys, "1").type("0").type(" ");  // the computer opens; 8 player's turns
        losing_turns(keys, 8, false, reply);
        GameRun run(keys);
        run.device.script_clock(clock_for_game(coin_reading(true)));
        Watch w;
        run.run(watching(w, run));
        // The computer opens on level 1, so 8 player's turns have 7 drawn guesses between them.
        EXPECT_EQ(w.drawn.size(), 7u) << reply;
        std::vector<std::string> lines;
        for (const auto& g : w.drawn) lines.push_back(line_of(g));
        return lines;
    };
    const auto minus_zero = guesses_after("-0");
    // The forms reach minus zero in different ways: a fraction, extra zeros with letters after
    // them, and a value too small for a float, whose smallest is about 1.4e-45.
    for (const char* reply : {"-0.0", "-00abc", "-1e-50"}) EXPECT_EQ(guesses_after(reply), minus_zero) << reply;
    // If plus zero drew the same guesses, the comparisons above would pass whatever sign was
    // stored.
    EXPECT_NE(guesses_after("0"), minus_zero) << "the fixture shows nothing: the sign of zero changes no draw";
}
