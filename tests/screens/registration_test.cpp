// Registration of the player's name and number, played on the headless device.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game_run.h"

using devices::headless::KeyScript;

namespace {

// These texts are UTF-8, the form in which GameRun gives back rows, so they compare directly with
// what the screen shows.
constexpr std::string_view kNamePrompt = "С кем же я сегодня играю? Введите имя (свое!):";
constexpr std::string_view kHeading = "А теперь,пожалуйста,скажите Ваше число:";
constexpr std::string_view kNegative = "Вы где-то ошиблись! Попробуйте еще раз!";
constexpr std::string_view kAboveNine = "Что-то тут не так! Всего должно быть 4 знака!";
constexpr std::string_view kFirstRepeats = "Цифры не должны повторяться!";
constexpr std::string_view kSecondRepeats = "Узнай правила игры!";
constexpr std::string_view kThirdRepeats = "Эта игра не для средних умов!";

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). A Cyrillic letter is
// two bytes, such as D0 A1: the first counts, the second doesn't. The row helpers take the result
// from 80 in unsigned arithmetic, so a text must not be wider than a row.
std::size_t characters(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A screen row that shows `utf8` from column 1 and blanks after it.
std::string row_of(std::string_view utf8) { return std::string(utf8) + std::string(80 - characters(utf8), ' '); }

// The colour dump's row for `runs` of (colour, length) from column 1, '.' after.
std::string colours_of(std::initializer_list<std::pair<char, std::size_t>> runs) {
    // Holds one byte per cell, so size() is the number of columns filled so far; the runs together
    // must not exceed 80.
    std::string out;
    for (const auto& [colour, length] : runs) out += std::string(length, colour);
    return out + std::string(80 - out.size(), '.');
}

// Main menu "1", level "1" (9 turns), then the name line.
KeyScript to_number_screen(std::string_view name = "Vasya") { return KeyScript{}.type("11").line(name); }

// Takes the script by value, so a caller can build several scripts from one common beginning.
KeyScript with_entries(KeyScript script, const std::array<const char*, 4>& entries) {
    for (const char* e : entries) script.line(e);
    return script;
}

// Checks the colours and not the text, so blanks that were written over a row count as a
// difference too.
void expect_blank_from(const GameRun& run, int first_row) {
    for (int r = first_row; r <= 25; ++r) EXPECT_EQ(run.colours(r), std::string(80, '.')) << "row " << r;
}

}  // namespace

TEST(Registration, NamePromptInColourElevenAndTheNameTypedAfterIt) {
    // No Enter after the name, so the run stops in the middle of the line with the typed letters
    // still on the screen.
    GameRun run(KeyScript{}.type("11").type("Vasya"));
    run.run();
    const std::string shown = std::string(kNamePrompt) + "? Vasya";
    EXPECT_EQ(run.row(1), row_of(shown));
    EXPECT_EQ(run.colours(1), colours_of({{'b', characters(shown)}}));
    expect_blank_from(run, 2);
}

TEST(Registration, NameIsTheFirstItemOfTheLineAndNeverRejected) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {{"", ""}, {"Vasya", "Vasya"}, {"  Ivan, Petrov", "Ivan"}, {"Petya  ", "Petya  "}, {"Петя", ""}};
    for (const auto& c : cases) {
        GameRun run(to_number_screen(c.typed));
        run.run();
        EXPECT_EQ(run.state.player_name, c.name) << c.typed;
        EXPECT_EQ(run.at(1, 1, 39), kHeading) << c.typed;
    }
}

TEST(Registration, PromptsStandAfterTheHeadingEachOverThePreviousOne) {
    GameRun first(to_number_screen().type("7"));
    first.run();
    EXPECT_EQ(first.row(1), row_of(std::string(kHeading) + "Первая цифра:? 7"));
    // The heading is 39 characters; "Первая цифра:? 7" adds 16 in the next colour.
    EXPECT_EQ(first.colours(1), colours_of({{'a', 39}, {'e', 16}}));
    expect_blank_from(first, 2);

    // A long answer, then short ones: its tail stays on the row.
    GameRun later(to_number_screen().line("1.000000").line("2"));
    later.run();
    // The first answer left "1.000000" after its prompt. The second put its 2 over the 1, and the
    // third prompt is as long as the two before it, so it covers neither: 15 characters of prompt
    // and 8 of old answers make 23.
    EXPECT_EQ(later.row(1), row_of(std::string(kHeading) + "Третья цифра:? 2.000000"));
    EXPECT_EQ(later.colours(1), colours_of({{'a', 39}, {'e', 23}}));

    GameRun last(with_entries(to_number_screen(), {"1.000000", "2", "3", "4"}));
    last.run();
    // The last prompt is 18 characters, three more than the others. It covers the "3.0" of the old
    // "3.000000", the typed 4 covers one more zero, and the four zeros left give "40000".
    EXPECT_EQ(last.row(1), row_of(std::string(kHeading) + "Последняя цифра:? 40000"));
    EXPECT_EQ(last.state.player_number, (game::FourDigits{{1, 2, 3, 4}}));
}

TEST(Registration, EchoLineAndAtMostOneComplaint) {
    const struct {
        std::array<const char*, 4> entries;
        // A number that is not negative has a blank in place of its sign, each number is followed
        // by a blank, and the zero before a decimal point is dropped, as in "-.5". Values are
        // floats shown with double digits, which is how 2.6 becomes 2.599999904632568.
        std::string_view echo;  // after "Ваше число:"
        // The cases fix the order of the checks: a negative value first, then one above nine, then
        // repeats. So 12, -3, 1, 2 complains of the negative, and 12, 3, 3, 4 of the 12. Repeats
        // go from the left: 5, 1, 2, 1 gets the second value's message because the 5 has no equal.
        std::string_view message;
    } cases[] = {
        {{"1", "2", "3", "4"}, " 1  2  3  4 ?", ""},
        {{"0", "9", "5", "3"}, " 0  9  5  3 ?", ""},  // both bounds pass
        {{"2.5", "3", "4", "5"}, " 2.5  3  4  5 ?", ""},
        {{"2.5", "2.6", "3", "4"}, " 2.5  2.599999904632568  3  4 ?", ""},
        {{"9.0000001", "1", "2", "3"}, " 9  1  2  3 ?", ""},  // 9 once stored as a float
        {{"-0.5", "1", "2", "3"}, "-.5  1  2  3 ?", kNegative},
        {{"1", "2", "3", "9.5"}, " 1  2  3  9.5 ?", kAboveNine},
        {{"-1", "12", "3", "3"}, "-1  12  3  3 ?", kNegative},
        {{"12", "-3", "1", "2"}, " 12 -3  1  2 ?", kNegative},
        {{"1234", "1", "2", "3"}, " 1234  1  2  3 ?", kAboveNine},
        {{"12", "3", "3", "4"}, " 12  3  3  4 ?", kAboveNine},
        {{"1", "2", "1", "3"}, " 1  2  1  3 ?", kFirstRepeats},
        {{"7", "7", "7", "7"}, " 7  7  7  7 ?", kFirstRepeats},
        {{"2.5", "2.50", "3", "4"}, " 2.5  2.5  3  4 ?", kFirstRepeats},
        {{"1", "1.00000001", "2", "3"}, " 1  1  2  3 ?", kFirstRepeats},  // equal as floats
        {{"0", "-0", "1", "2"}, " 0  0  1  2 ?", kFirstRepeats},
        {{"", "", "", ""}, " 0  0  0  0 ?", kFirstRepeats},
        {{"5", "1", "2", "1"}, " 5  1  2  1 ?", kSecondRepeats},
        {{"1", "2", "3", "2"}, " 1  2  3  2 ?", kSecondRepeats},
        {{"5", "6", "7", "7"}, " 5  6  7  7 ?", kThirdRepeats},
    };
    for (const auto& c : cases) {
        GameRun run(with_entries(to_number_screen(), c.entries));
        run.run();
        const std::string name =
            std::string(c.entries[0]) + "," + c.entries[1] + "," + c.entries[2] + "," + c.entries[3];
        const std::string echo = "Ваше число:" + std::string(c.echo);
        EXPECT_EQ(run.row(2), row_of(echo)) << name;
        EXPECT_EQ(run.colours(2), colours_of({{'b', characters(echo)}})) << name;
        EXPECT_EQ(run.row(3), row_of(c.message)) << name;
        // Without a complaint the run has length 0, so all of row 3 must be unwritten.
        EXPECT_EQ(run.colours(3), colours_of({{'c', characters(c.message)}})) << name;
        expect_blank_from(run, 4);
        // A complaint fills row 3 and moves the cursor on to row 4; without one it stays where the
        // echo line left it, at the start of row 3.
        EXPECT_EQ(run.con.screen().cursor, (console::CellPos{c.message.empty() ? 3 : 4, 1})) << name;
        EXPECT_EQ(run.state.turns_left, 9) << name;
        EXPECT_FALSE(run.end) << name;
    }
}

TEST(Registration, AKeyAfterAComplaintAsksTheFourValuesAgainButNotTheName) {
    const KeyScript rejected = with_entries(to_number_screen("Vasya"), {"7", "7", "7", "7"});
    // type() adds to the script it is called on, so each run works on a copy and `rejected` keeps
    // its keys.
    GameRun again(KeyScript(rejected).type("5"));
    again.run();
    EXPECT_EQ(again.row(1), row_of(std::string(kHeading) + "Первая цифра:? "));
    // The echo line and the complaint are gone again before the first value is asked.
    expect_blank_from(again, 2);
    EXPECT_EQ(again.state.player_number, (game::FourDigits{{7, 7, 7, 7}}));  // until replaced

    // The script has no second name line, so if the name were asked again it would swallow the "1"
    // and the numbers would no longer match.
    GameRun accepted(with_entries(KeyScript(rejected).type("5"), {"1", "2", "3", "4"}));
    accepted.run();
    EXPECT_EQ(accepted.row(2), row_of("Ваше число: 1  2  3  4 ?"));  // the key was not typed into the line
    EXPECT_EQ(accepted.row(3), row_of(""));
    EXPECT_EQ(accepted.state.player_name, "Vasya");
    EXPECT_EQ(accepted.state.player_number, (game::FourDigits{{1, 2, 3, 4}}));
    EXPECT_EQ(accepted.state.turns_left, 9);
}

TEST(Registration, AcceptedNumberWaitsForAKeyThenGoesToTheBoardInColourEleven) {
    // No menu keys here: registration is called directly and starts by reading the name.
    const KeyScript accepted = with_entries(KeyScript{}.line("Vasya"), {"1", "2", "3", "4"});
    for (const bool key : {false, true}) {
        GameRun run(key ? KeyScript(accepted).type("x") : accepted);
        // The mode and the turns are normally set by the screens before this one, so the test must
        // supply them itself.
        run.con.set_screen_mode(console::Mode::graphics);
        run.state.turns_left = 4;
        if (key) {
            EXPECT_EQ(screens::registration(run.state, run.con), screens::Step::board);
            EXPECT_EQ(run.con.poll_key(), "");  // the key was used up
        } else {
            // With no key left in the script the wait throws, which shows that an accepted number
            // does not go on to the board by itself.
            EXPECT_THROW(screens::registration(run.state, run.con), console::ScriptEnded);
        }
        // Holds with and without the key, so the colour is already set while registration waits.
        EXPECT_EQ(run.con.screen().fg, 11);
        EXPECT_EQ(run.state.turns_left, 4);
    }
}

TEST(Registration, ValueBeyondTheFloatRangeEndsTheProgramWithErrorSix) {
    // The step's number is taken from the enum, so the expected report follows if the steps are
    // renumbered.
    const std::string report =
        "Error 6  at pgm-ctr: " + std::to_string(static_cast<int>(screens::Step::registration)) + " ";
    const struct {
        std::vector<const char*> entries;  // the last one is stored first beyond the range
        bool overflow;
    } cases[] = {{{"1E39"}, true}, {{"1", "2", "3", "-1E39"}, true}, {{"3.4E38", "1", "2", "3"}, false}};
    for (const auto& c : cases) {
        KeyScript script = to_number_screen();
        for (const char* e : c.entries) script.line(e);
        GameRun run(script);
        run.run();
        const char* name = c.entries.back();
        if (!c.overflow) {
            EXPECT_FALSE(run.end) << name;
            EXPECT_EQ(run.row(3), row_of(kAboveNine)) << name;
            continue;
        }
        // Stops here if the program did not end, since the lines below read through the optional.
        ASSERT_TRUE(run.end) << name;
        EXPECT_EQ(run.end->status, 6) << name;
        EXPECT_EQ(run.end->report, report) << name;
        EXPECT_EQ(run.row(3), row_of(report)) << name;  // on the screen, with no echo line before it
        EXPECT_EQ(run.colours(3), colours_of({{'f', report.size()}})) << name;
        EXPECT_EQ(run.row(2), row_of("")) << name;
    }
}
