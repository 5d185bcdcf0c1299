// Start-up, the main menu, the about page, the exit countdown and the
// farewell, played on the headless device.

#include <gtest/gtest.h>

#include "game_run.h"

using console::Key;
using devices::headless::KeyScript;

namespace {

const Key kF1 = Key::extended(console::scan::f1);
const Key kLeft = Key::extended(console::scan::left);

// Checks the three lines and then counts the cells that have a colour. The lines cover 14 + 11 +
// 14 = 39 cells, so a higher count means something is left over from another screen.
void expect_main_menu(const GameRun& run) {
    EXPECT_EQ(run.at(12, 30, 14), "1.Начать Игру!");
    EXPECT_EQ(run.at(14, 30, 11), "  2.Об Игре");
    EXPECT_EQ(run.at(16, 30, 14), "3.Выход в DOS.");
    // Strings count from 0 and screen columns from 1, so column 30 is offset 29.
    EXPECT_EQ(run.colours(12).substr(29, 14), std::string(14, 'f'));
    EXPECT_EQ(run.colours(14).substr(29, 11), std::string(11, 'f'));
    EXPECT_EQ(run.colours(16).substr(29, 14), std::string(14, 'f'));
    int written = 0;
    for (int r = 1; r <= 25; ++r) {
        for (const char c : run.colours(r)) written += c != '.';
    }
    EXPECT_EQ(written, 14 + 11 + 14);  // nothing else on the screen
}

}  // namespace

TEST(MainMenu, ShowsItsThreeLinesInColour15) {
    GameRun run(KeyScript{});
    // A value other than the expected 15, so the check below proves that the run sets the row
    // itself.
    run.state.player_row = 3;
    run.run();
    expect_main_menu(run);
    EXPECT_EQ(run.con.screen().mode, console::Mode::graphics);
    EXPECT_EQ(run.state.computer_row, 15);
    EXPECT_EQ(run.state.player_row, 15);
    EXPECT_EQ(run.state.computer_col, 12);
    EXPECT_EQ(run.state.player_col, 48);
    EXPECT_FALSE(run.end);
}

TEST(MainMenu, IgnoresKeysItDoesNotExpect) {
    // Mixes extended keys, an unused digit, both cases of q, which do work in the level menu, a
    // blank and Enter.
    GameRun run(KeyScript{}.key(kF1).key(kLeft).type("4q Q0").key(Key::character(console::keys::enter)));
    int presents_before_keys = 0;
    run.run();
    presents_before_keys = run.device.presents();
    expect_main_menu(run);
    EXPECT_EQ(presents_before_keys, 1);  // drawn once, never again
    EXPECT_EQ(run.state.last_key, "");
}

TEST(AboutPage, ShowsHeadingAndCreditsThenAKeyReturnsToTheMenuInColour15) {
    GameRun about(KeyScript{}.type("2"));
    about.run();
    EXPECT_EQ(about.at(10, 34, 9), " Об Игре.");
    EXPECT_EQ(about.colours(10).substr(33, 9), std::string(9, 'b'));
    for (int r = 12; r <= 20; ++r) {
        // The credits are 28 cells wide, but the last row has 24. The cell just after each row
        // must be unwritten, which pins the width exactly.
        const std::size_t length = r == 20 ? 24 : 28;
        EXPECT_EQ(about.colours(r).substr(24, length), std::string(length, '3')) << r;
        EXPECT_EQ(about.colours(r).substr(24 + length, 1), ".") << r;
    }
    EXPECT_EQ(about.at(14, 52, 1), "-");
    EXPECT_EQ(about.at(17, 52, 1), "-");
    // These four blanks belong to the text: the loop above found them coloured, so they were
    // written and not merely left empty.
    EXPECT_EQ(about.at(20, 25, 5).substr(0, 4), "    ");

    // The pause lets the about page come up before 'x' is pressed.
    GameRun back(KeyScript{}.type("2").wait(1).type("x"));
    back.run();
    expect_main_menu(back);
}

TEST(AboutPage, KeysTypedAheadWaitInTheQueue) {
    // The first '2' of the pair closes the page and the second is left for the main menu, which
    // opens the page again. Were the queue emptied on closing, the main menu would be showing
    // instead.
    GameRun run(KeyScript{}.type("2").wait(1).type("22"));
    run.run();
    EXPECT_EQ(run.at(10, 34, 9), " Об Игре.");  // closed and opened again
    EXPECT_EQ(run.state.last_key, "2");
}

TEST(ExitCountdown, RunsOutAfterEightNumbersAndBeepsIntoTheFarewell) {
    // Eight numbers of 0.4 s take 3.2 s, so after 10 s the countdown is over and 'x' reaches the
    // farewell, which it ends.
    GameRun run(KeyScript{}.type("3").wait(10).type("x"));
    std::string numbers;
    // Set before run() so that no number is missed. The number stands in column 42, which the main
    // menu leaves unwritten. One number may be presented several times, so a digit is noted when
    // it differs from the last one noted.
    run.device.on_present = [&](const console::Screen& s) {
        if (s.mode == console::Mode::graphics && s.cell(14, 42).ch != 0) {
            const char digit = static_cast<char>(s.cell(14, 42).ch);
            if (numbers.empty() || numbers.back() != digit) numbers += digit;
        }
    };
    run.run();
    EXPECT_EQ(numbers, "76543210");
    ASSERT_EQ(run.device.tones().size(), 8u);
    for (const auto& tone : run.device.tones()) {
        EXPECT_DOUBLE_EQ(tone.frequency, console::kBeepFrequency);
        EXPECT_DOUBLE_EQ(tone.seconds, console::kBeepSeconds);
    }
    // ASSERT rather than EXPECT, because the next lines read through the optional and need it set.
    ASSERT_TRUE(run.end);
    EXPECT_EQ(run.end->status, 0);
    EXPECT_EQ(run.end->report, "");
    EXPECT_EQ(run.con.screen().mode, console::Mode::text);
    EXPECT_EQ(run.at(1, 1, 19), "Брумзель.Lumo.1998 ");
    EXPECT_EQ(run.colours(1).substr(0, 18), std::string(18, '7'));
    // The cursor is at the start of row 2, so the farewell ended its line.
    EXPECT_EQ(run.con.screen().cursor, (console::CellPos{2, 1}));
}

TEST(Farewell, WaitsForAKeyWithoutSayingSo) {
    GameRun run(KeyScript{}.type("3").wait(10));
    run.run();
    EXPECT_FALSE(run.end) << "the farewell ended the game before a key";
    EXPECT_EQ(run.con.screen().mode, console::Mode::text);
    EXPECT_EQ(run.row(1), "Брумзель.Lumo.1998" + std::string(80 - 18, ' '));
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(run.row(r), std::string(80, ' ')) << "row " << r;
}

TEST(ExitCountdown, ShowsTheQuestionAndItsNumbersInPlaceAndInTheirColours) {
    // At 0.4 s a number, 7 stands until 0.4 s, 6 until 0.8 s and 5 until 1.2 s, so a wait of 1 s
    // ends while 5 is showing.
    GameRun run(KeyScript{}.type("3").wait(1));
    std::string first, later, later_colours;
    run.device.on_present = [&](const console::Screen& s) {
        if (s.cell(14, 42).ch == '7') first = cells_text(s, 14, 30, 14);
        if (s.cell(14, 42).ch == '5') {
            later = cells_text(s, 14, 30, 14);
            // A dump row is 80 digits and a line end, 81 characters, so 13 * 81 + 29 is row 14,
            // column 30.
            later_colours = devices::headless::colour_dump(s).substr(13 * 81 + 29, 14);
        }
    };
    run.run();
    EXPECT_EQ(first, "Вы Уверены? 7 ");
    EXPECT_EQ(later, "Вы Уверены? 5 ");  // each number over the one before
    // The question in white, the number with its blanks either side in light red.
    EXPECT_EQ(later_colours, "fffffffffffccc");
}

TEST(ExitCountdown, AKeyReturnsToTheMainMenuAndIsUsedUp) {
    const struct {
        double after;  // seconds into the countdown; each number stands 0.4 s
        const char* then;
        bool about;
        // One beep for each number begun: at 1.5 s the numbers from 0, 0.4, 0.8 and 1.2 s have
        // sounded, which makes 4. In the last case 'x' stops the countdown and the '2' after it
        // opens the about page, so the menu never sees the 'x'.
        std::size_t beeps;
    } cases[] = {{0.1, "", false, 1}, {1.5, "", false, 4}, {2.95, "", false, 8}, {1.0, "2", true, 3}};
    for (const auto& c : cases) {
        GameRun run(KeyScript{}.type("3").wait(c.after).type("x").type(c.then));
        run.run();
        EXPECT_FALSE(run.end) << c.after;
        if (c.about) {
            EXPECT_EQ(run.at(10, 34, 9), " Об Игре.");
        } else {
            expect_main_menu(run);
        }
        EXPECT_EQ(run.device.tones().size(), c.beeps) << c.after;
    }
}
