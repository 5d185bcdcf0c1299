// The level menu and the instruction pages, played on the headless device.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game_run.h"

using console::Key;
using console::KeyScript;

namespace {

// A text expected on the screen: where it starts, its colour (a hex digit as
// in the colour dump) and its characters (UTF-8).
struct Placed {
    // Row and column count from 1, as on the console; layout_of subtracts 1 from each to index its
    // strings.
    int row;
    int col;
    char colour;
    // A view only, so the characters must outlive the Placed; the string literals used in the
    // tables below do.
    std::string_view text;
};

// The whole screen that shows exactly `texts` and nothing else.
struct Layout {
    std::string text;
    // One character per cell in step with text: the hex digit of a placed text, or '.' where
    // nothing is expected.
    std::string colours;
};

// Starts from a blank grid and stamps each text into two parallel grids, one of characters and one
// of colours. Where texts overlap, the later one wins. A text running past the last column would
// lengthen its row, and the comparison would then fail.
Layout layout_of(const std::vector<Placed>& texts) {
    std::vector<std::string> chars(console::kRows, std::string(console::kColumns, ' '));
    std::vector<std::string> colours(console::kRows, std::string(console::kColumns, '.'));
    for (const Placed& p : texts) {
        // CP866 holds one byte per character, so byte offsets equal columns; in UTF-8 a Cyrillic
        // letter takes two bytes and would shift all that follows. "1.Легкий" at row 12, column 33
        // becomes 8 bytes, placed in chars[11] at offsets 32 to 39.
        const std::string bytes = console::cp866_from_utf8(p.text);
        const auto row = static_cast<std::size_t>(p.row - 1);
        chars[row].replace(static_cast<std::size_t>(p.col - 1), bytes.size(), bytes);
        // Blanks inside a text get its colour as well, so the padding at the end of the
        // instruction lines is part of what is checked.
        colours[row].replace(static_cast<std::size_t>(p.col - 1), bytes.size(), bytes.size(), p.colour);
    }
    Layout out;
    for (std::size_t r = 0; r < chars.size(); ++r) {
        out.text += console::utf8_from_cp866(chars[r]) + '\n';
        out.colours += colours[r] + '\n';
    }
    return out;
}

// Compares every cell, so leftovers of an earlier screen fail the test too. Both checks are
// non-fatal, and a wrong text still gets its colours compared.
void expect_screen(const GameRun& run, const Layout& expected) {
    EXPECT_EQ(run.text(), expected.text);
    EXPECT_EQ(console::colour_dump(run.con.screen()), expected.colours);
}

// Every Latin letter on the screen, as (row, column, letter): the texts hold a
// few that look like Cyrillic ones, and only where they always stood.
using Latin = std::tuple<int, int, char>;
// Needed because look-alike letters, such as Latin C and Cyrillic С, can't be told apart by eye in
// a failed comparison. The scan goes row by row and then by column, and expected lists must keep
// that order.
std::vector<Latin> latin_letters(const console::Screen& s) {
    std::vector<Latin> found;
    for (int r = 1; r <= console::kRows; ++r) {
        for (int c = 1; c <= console::kColumns; ++c) {
            const char ch = static_cast<char>(s.cell(r, c).ch);
            // Cyrillic codes lie above 0x7F and fail both ranges, whether char is signed or not.
            if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) found.emplace_back(r, c, ch);
        }
    }
    return found;
}

// The Latin letters are written as escapes: \x43 C, \x65 e, \x6b k.
const Layout kLevelMenu = layout_of({
    {10, 27, '2', "Выберите уровень игры:"},
    {12, 33, 'b', "1.Легкий"},
    {14, 33, 'b', "2.\x43редний"},
    {16, 33, 'b', "3.Тяжелый"},
    {20, 18, '3', "4.А может,для начала прочесть инструкцию?"},
});

const Layout kPageOne = layout_of({
    {1, 32, 'c', "Немного инструкций..."},
    {3, 24, '3', "За всеми инструкциями обращайтесь к"},
    {4, 24, '3', "нашим Величайшим,Умнейшим и Добрей-"},
    {5, 24, '3', "шим.Они знают,как играть в эту при-"},
    {6, 24, '3', "кольную игрушку! А я,\x6b сожалению,не"},
    {7, 24, '3', "умею.Но все-таки и им будет полезно"},
    {8, 24, '3', "узнать,что:                        "},
    {9, 24, '3', "-на сложном уровне я долго думаю..."},
    {10, 24, '3', "-если  я называю  число  в  котором"},
    {11, 24, '3', " есть коровы или быки, то в  ответе"},
    {12, 24, '3', " надо написать, к примеру '11'  или"},
    {13, 24, '3', " '31',в зависимости от того,сколько"},
    {14, 24, '3', " я чего-нибудь угадал...           "},
    {15, 24, '3', "-первая  цифра  означает количество"},
    {16, 24, '3', " быков,вторая-коров...             "},
    {17, 24, '3', "-если я чего-либо не угадал, то от-"},
    {18, 24, '3', " сутствующую  позицию следует заме-"},
    {19, 24, '3', " нить '0'...                       "},
    {20, 24, '3', "-например '02' или '20'...         "},
    {21, 24, '3', "-на  все Ваши  попытки угадать  мое"},
    {22, 24, '3', " число,я буду отвечать Вам (нет, не"},
    {23, 24, '3', " матом!)  например  так '2б1к', что"},
});

// Row 7 holds two Latin letters, at offsets 31 and 34 of the text, hence columns 55 and 58 in the
// test of this page.
const Layout kPageTwo = layout_of({
    {3, 24, '3', " означает:2 быка,1 корова...       "},
    {4, 24, '3', "-в остальном же - читайте мои сооб-"},
    {5, 24, '3', " щения и Вы во всем разберетесь... "},
    {6, 24, '3', "-если Вам все же что-то не понятно,"},
    {7, 24, '3', " обращайтесь  к программеру, т.\x65. \x6b"},
    {8, 24, '3', " Кваксычу...                       "},
    {9, 24, '3', "-если Вы обнаружите в программе ка-"},
    {10, 24, '3', " кие-либо глюки, то незамедлительно"},
    {11, 24, '3', " сообщите о них тому же Кваксычу,он"},
    {12, 24, '3', " их тут же исправит!!!             "},
    {15, 24, '3', "             ВАШ ГЛУПЫЙ КОМП."},
});

const Key kEnter = Key::character(console::keys::enter);
const Key kEsc = Key::character(console::keys::escape);
const Key kLeft = Key::extended(console::scan::left);

// Builds a script from Key values, so that extended keys such as the left arrow can be mixed with
// characters.
KeyScript keys(const std::vector<Key>& ks) {
    KeyScript script;
    for (const Key k : ks) script.key(k);
    return script;
}

// For single-byte characters only: й takes two bytes in UTF-8, so the tests pass its CP866 code
// directly.
Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }

// The length 25 is the prompt's count of characters, not of its UTF-8 bytes.
bool on_registration(const GameRun& run) { return run.at(1, 1, 25) == "С кем же я сегодня играю?"; }

}  // namespace

TEST(LevelMenu, MainMenuOneShowsItsFiveLinesAndNothingElse) {
    GameRun run(KeyScript{}.type("1"));
    run.run();
    expect_screen(run, kLevelMenu);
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
        GameRun run(keys({ch('1'), ch(c.key)}));
        run.run();
        EXPECT_EQ(run.state.turns_left, c.turns) << c.key;
        // The level key is still in last_key at registration, unlike after an ignored key, which
        // leaves it empty.
        EXPECT_EQ(run.state.last_key, std::string(1, c.key));
        EXPECT_TRUE(on_registration(run)) << c.key;
    }
}

TEST(LevelMenu, OtherKeysLeaveTheScreenUnchanged) {
    // The baseline: a run that only opens the menu, whose number of presents each run with an
    // ignored key must match.
    GameRun menu(KeyScript{}.type("1"));
    menu.run();
    // The digits 5 and 0 lie just outside the menu's choices, and й shares a key with q on the
    // Russian layout but doesn't act as q.
    const std::vector<Key> ignored = {ch('5'), ch('a'), ch('0'), ch('w'), console::Key::character(0xA9) /* й */,
                                      kEnter, kEsc, kLeft, Key::extended(console::scan::f1)};
    for (const Key k : ignored) {
        GameRun run(keys({ch('1'), k}));
        run.run();
        const std::string name = k.as_string();
        expect_screen(run, kLevelMenu);
        EXPECT_EQ(run.device.presents(), menu.device.presents()) << name;  // nothing drawn again
        EXPECT_EQ(run.state.turns_left, 0) << name;
        EXPECT_EQ(run.state.last_key, "") << name;
    }
    // All the ignored keys in one run, then a level: the menu must still be waiting and accept
    // '2', giving 7 turns.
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
        // Leaving the menu without choosing a level keeps the turn count at its initial 0.
        EXPECT_EQ(run.state.turns_left, 0) << key;
    }
}

TEST(InstructionPages, PageOneAsWritten) {
    GameRun run(KeyScript{}.type("14"));
    run.run();
    expect_screen(run, kPageOne);
    EXPECT_EQ(latin_letters(run.con.screen()), (std::vector<Latin>{{6, 24 + 21, 'k'}}));
    // Waiting on the page doesn't clear last_key, so it still holds the key that opened it.
    EXPECT_EQ(run.state.last_key, "4");
}

TEST(InstructionPages, PageTwoAsWrittenInPageOnesColour) {
    // The x has no meaning in the menu; here it only turns the page. The full comparison also
    // proves that page one's heading in row 1 is gone.
    GameRun run(KeyScript{}.type("14x"));
    run.run();
    expect_screen(run, kPageTwo);
    EXPECT_EQ(latin_letters(run.con.screen()), (std::vector<Latin>{{7, 24 + 31, 'e'}, {7, 24 + 34, 'k'}}));
}

// The pairs include level digits, q and '4', which would act if the menu saw them.
TEST(InstructionPages, AnyKeyEndsAPageAndNoneIsTakenAsALevel) {
    const std::vector<std::pair<Key, Key>> cases = {
        {ch('1'), ch('2')}, {kLeft, kEsc}, {ch('q'), ch('3')}, {kEnter, ch('4')}};
    for (const auto& [first, second] : cases) {
        // The first two keys open page one, the third turns to page two and the fourth returns to
        // the menu. With '1' and '2' as the last pair, a key leaking through as a level would
        // leave 9 or 7 turns instead of 0.
        GameRun run(keys({ch('1'), ch('4'), first, second}));
        run.run();
        const std::string name = first.as_string() + second.as_string();
        expect_screen(run, kLevelMenu);  // drawn afresh
        EXPECT_EQ(run.state.turns_left, 0) << name;
        EXPECT_EQ(run.state.last_key, "") << name;

        // One more key after the same path shows that the redrawn menu takes input again: '3' now
        // sets 4 turns.
        GameRun then(keys({ch('1'), ch('4'), first, second, ch('3')}));
        then.run();
        EXPECT_EQ(then.state.turns_left, 4) << name;
        EXPECT_TRUE(on_registration(then)) << name;
    }
}
