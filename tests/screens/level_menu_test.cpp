// The level menu and the instruction pages, played on the headless device.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "game_run.h"
#include "texts/game_texts.h"

using console::Key;
using devices::headless::KeyScript;

namespace {

// A text expected on the screen: where it starts, its colour (a hex digit as
// in the colour dump) and its bytes (code page 866, the screens' own texts).
struct Placed {
    // Row and column count from 1, as on the console; layout_of takes one off each to index its
    // strings.
    int row;
    int col;
    char colour;
    // A view, so the bytes it points at must outlive the Placed. Code page 866 has one byte per
    // character, so size() is also the width on the screen.
    std::string_view text;
};

// The whole screen that shows exactly `texts` and nothing else.
struct Layout {
    std::string text;
    std::string colours;
};

// Works in code page 866 until the last loop, because there a byte's index is its column less one;
// in UTF-8 a Cyrillic letter takes two bytes and would shift the rest of the row. Where texts
// overlap the later one wins. A text must end by column 80, or replace would make the row longer
// than the screen.
Layout layout_of(const std::vector<Placed>& texts) {
    std::vector<std::string> chars(console::kRows, std::string(console::kColumns, ' '));
    std::vector<std::string> colours(console::kRows, std::string(console::kColumns, '.'));
    for (const Placed& p : texts) {
        const auto row = static_cast<std::size_t>(p.row - 1);
        chars[row].replace(static_cast<std::size_t>(p.col - 1), p.text.size(), p.text);
        // One colour digit for each byte of the text, blanks included: a blank that was written
        // has a colour, while an untouched cell stays '.'.
        colours[row].replace(static_cast<std::size_t>(p.col - 1), p.text.size(), p.text.size(), p.colour);
    }
    Layout out;
    for (std::size_t r = 0; r < chars.size(); ++r) {
        out.text += text::utf8_from_cp866(chars[r]) + '\n';
        out.colours += colours[r] + '\n';
    }
    return out;
}

// A page's body: `lines` from row 3 down at column 24, in cyan.
template <std::size_t N>
std::vector<Placed> page_body(const std::array<std::string_view, N>& lines) {
    std::vector<Placed> placed;
    // Line i stands on row 3 + i, so the fourth line (i = 3) is on row 6.
    for (std::size_t i = 0; i < N; ++i) placed.push_back({3 + static_cast<int>(i), 24, '3', lines[i]});
    return placed;
}

// Compares the full text and the full colour dump, so a stray character or a wrong colour in any
// cell fails the test, not just one in the expected places.
void expect_screen(const GameRun& run, const Layout& expected) {
    EXPECT_EQ(run.text(), expected.text);
    EXPECT_EQ(devices::headless::colour_dump(run.con.screen()), expected.colours);
}

// Every Latin letter on the screen, as (row, column, letter): the texts hold a
// few that look like Cyrillic ones, and only where they always stood.
using Latin = std::tuple<int, int, char>;
// Looks at the raw cell bytes. Cyrillic letters lie above 0x7F in code page 866, so the two ASCII
// ranges leave them out. The scan goes row by row from the left, and expected lists must be in
// that order.
std::vector<Latin> latin_letters(const console::Screen& s) {
    std::vector<Latin> found;
    for (int r = 1; r <= console::kRows; ++r) {
        for (int c = 1; c <= console::kColumns; ++c) {
            const char ch = static_cast<char>(s.cell(r, c).ch);
            if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) found.emplace_back(r, c, ch);
        }
    }
    return found;
}

const Layout kLevelMenu = layout_of({
    {10, 27, '2', texts::kChooseLevel},
    {12, 33, 'b', texts::kLevelEasy},
    {14, 33, 'b', texts::kLevelMedium},
    {16, 33, 'b', texts::kLevelHard},
    {20, 18, '3', texts::kReadInstructions},
});

const Layout kPageOne = [] {
    auto placed = page_body(texts::kPageOne);
    placed.push_back({1, 32, 'c', texts::kPageOneHeading});
    return layout_of(placed);
}();

// This page has no heading, so row 1 is expected blank. The sign-off has row 15 to itself as long
// as the body has at most 12 lines, which end on row 14.
const Layout kPageTwo = [] {
    auto placed = page_body(texts::kPageTwo);
    placed.push_back({15, 24, '3', texts::kSignOff});
    return layout_of(placed);
}();

const Key kEnter = Key::character(console::keys::enter);
const Key kEsc = Key::character(console::keys::escape);
const Key kLeft = Key::extended(console::scan::left);

// Takes Key values rather than text, so that extended keys such as the left arrow can stand among
// characters.
KeyScript keys(const std::vector<Key>& ks) {
    KeyScript script;
    for (const Key k : ks) script.key(k);
    return script;
}

Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }

// Compares the first 25 characters of the name prompt, enough to tell that registration is waiting
// for the name.
bool on_registration(const GameRun& run) { return run.at(1, 1, 25) == "С кем же я сегодня играю?"; }

}  // namespace

TEST(LevelMenu, MainMenuOneShowsItsFiveLinesAndNothingElse) {
    GameRun run(KeyScript{}.type("1"));
    run.run();
    expect_screen(run, kLevelMenu);
    // The medium level's line starts at column 33, so column 35 is its third character: a Latin C
    // among Cyrillic letters.
    EXPECT_EQ(latin_letters(run.con.screen()), (std::vector<Latin>{{14, 35, 'C'}}));
    EXPECT_EQ(run.state.last_key, "");  // the poll of the last pass found no key
    EXPECT_FALSE(run.end);
}

TEST(LevelMenu, LevelKeysSetTheTurnsAndLeadToRegistration) {
    const struct {
        char key;
        float turns;
    } cases[] = {{'1', 9}, {'2', 7}, {'3', 4}};
    for (const auto& c : cases) {
        // The script ends with the level key, so the run stops at the name prompt with last_key
        // still holding that key.
        GameRun run(keys({ch('1'), ch(c.key)}));
        run.run();
        EXPECT_EQ(run.state.turns_left, c.turns) << c.key;
        EXPECT_EQ(run.state.last_key, std::string(1, c.key));
        EXPECT_TRUE(on_registration(run)) << c.key;
    }
}

TEST(LevelMenu, OtherKeysLeaveTheScreenUnchanged) {
    // The reference run: its count of presents is what a menu that got no further key needs, and
    // each run below must match it.
    GameRun menu(KeyScript{}.type("1"));
    menu.run();
    const std::vector<Key> ignored = {ch('5'),
                                      ch('a'),
                                      ch('0'),
                                      ch('w'),
                                      console::Key::character(0xA9) /* й */,
                                      kEnter,
                                      kEsc,
                                      kLeft,
                                      Key::extended(console::scan::f1)};
    for (const Key k : ignored) {
        GameRun run(keys({ch('1'), k}));
        run.run();
        const std::string name = k.as_string();
        expect_screen(run, kLevelMenu);
        EXPECT_EQ(run.device.presents(), menu.device.presents()) << name;  // nothing drawn again
        EXPECT_EQ(run.state.turns_left, 0) << name;
        EXPECT_EQ(run.state.last_key, "") << name;
    }
    // All the ignored keys in a row and then a real one: the menu must still be listening after
    // them, and the 7 turns show that it was '2' that counted.
    std::vector<Key> all = {ch('1')};
    all.insert(all.end(), ignored.begin(), ignored.end());
    all.push_back(ch('2'));
    GameRun still_waiting(keys(all));
    still_waiting.run();
    EXPECT_EQ(still_waiting.state.turns_left, 7);
    EXPECT_TRUE(on_registration(still_waiting));
}

TEST(LevelMenu, BothQAndSmallQGoBackToTheMainMenu) {
    for (const char* key : {"q", "Q"}) {
        GameRun run(KeyScript{}.type("1").type(key));
        run.run();
        EXPECT_EQ(run.at(12, 30, 14), "1.Начать Игру!") << key;
        // Leaving the menu this way must not choose a level, so the turns keep their starting 0.
        EXPECT_EQ(run.state.turns_left, 0) << key;
    }
}

TEST(InstructionPages, PageOneAsWritten) {
    GameRun run(KeyScript{}.type("14"));
    run.run();
    expect_screen(run, kPageOne);
    // Row 6 is the body's fourth line, and 24 + 21 is column 45, the character at offset 21 in
    // that line.
    EXPECT_EQ(latin_letters(run.con.screen()), (std::vector<Latin>{{6, 24 + 21, 'k'}}));
    EXPECT_EQ(run.state.last_key, "4");
}

TEST(InstructionPages, PageTwoAsWrittenInPageOnesColour) {
    // The 'x' stands for any key: it closes page one and brings up page two, where the script
    // ends.
    GameRun run(KeyScript{}.type("14x"));
    run.run();
    expect_screen(run, kPageTwo);
    EXPECT_EQ(latin_letters(run.con.screen()), (std::vector<Latin>{{7, 24 + 31, 'e'}, {7, 24 + 34, 'k'}}));
}

// The first key of a pair closes page one and the second closes page two. The pairs include 1 to 4
// and q, which mean something to the level menu, so a key that leaked through would set turns or
// change the screen.
TEST(InstructionPages, AnyKeyEndsAPageAndNoneIsTakenAsALevel) {
    const std::vector<std::pair<Key, Key>> cases = {
        {ch('1'), ch('2')}, {kLeft, kEsc}, {ch('q'), ch('3')}, {kEnter, ch('4')}};
    for (const auto& [first, second] : cases) {
        GameRun run(keys({ch('1'), ch('4'), first, second}));
        run.run();
        const std::string name = first.as_string() + second.as_string();
        expect_screen(run, kLevelMenu);  // drawn afresh
        EXPECT_EQ(run.state.turns_left, 0) << name;
        EXPECT_EQ(run.state.last_key, "") << name;

        // The same path with '3' added: back from the pages, the menu must take a level again and
        // give its 4 turns.
        GameRun then(keys({ch('1'), ch('4'), first, second, ch('3')}));
        then.run();
        EXPECT_EQ(then.state.turns_left, 4) << name;
        EXPECT_TRUE(on_registration(then)) << name;
    }
}
