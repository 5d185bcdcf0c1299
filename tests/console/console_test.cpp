// The console services on the headless device: number format, line input,
// placement rules, scrolling, screen modes, lines, chance, tones, errors.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/fixed_ring.h"
#include "console/line_items.h"
#include "console/number_format.h"
#include "console/render.h"
#include "devices/headless/dumps.h"
#include "devices/headless/headless_device.h"
#include "game_run.h"
#include "run/options.h"
#include "text/cp866.h"
#include "text/decimal.h"
#include "text/printable.h"

using namespace console;
using namespace text;
using namespace devices::headless;
using namespace run;
using namespace text::literals;

namespace {

struct ConsoleTest : ::testing::Test {
    HeadlessDevice device{KeyScript{}};
    Console con{device};

    void SetUp() override { con.set_screen_mode(console::Mode::graphics); }
    CellPos cursor() const { return con.screen().cursor; }
    char cell(int row, int col) const { return static_cast<char>(con.screen().cell(row, col).ch); }
    // Row r of the text dump, without its line end.
    std::string row(int r) const {
        return console::to_string(con.screen()).substr(static_cast<std::size_t>(r - 1) * 81, 80);
    }
    template <typename F>
    ProgramEnd ending_of(F&& f) {
        try {
            f();
        } catch (const ProgramEnd& end) {
            return end;
        }
        ADD_FAILURE() << "the program did not end";
        return {};
    }
};

}  // namespace

TEST(NumberFormat, ExactDigitsOfTheStoredFloat) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {7, " 7 "},
        {0, " 0 "},
        {-0.0f, " 0 "},
        {-1, "-1 "},
        {10, " 10 "},
        {100000, " 100000 "},
        {0.5f, " .5 "},
        {1.5f, " 1.5 "},
        {-0.25f, "-.25 "},
        {0.1f, " .1000000014901161 "},
        {2.3f, " 2.299999952316284 "},
        {1.0f / 3, " .3333333432674408 "},
        {0.05f, " 5.000000074505806E-002 "},
        {0.0625f, " 6.25E-002 "},
        {16777216, " 16777216 "},
        {1e15f, " 999999986991104 "},   // the float nearest 10^15 is below it
        {2e15f, " 1999999973982208 "},  // whole values from 10^15 to 10^16: still all digits
        {0x1p53f, " 9007199254740992 "},
        {9999999e9f, " 9999999198822400 "},
        {1e16f, " 1.000000027256422E+016 "},
        {123456.789f, " 123456.7890625 "},
        {8388607.5f, " 8388607.5 "},
        {0.099999994f, " 9.999999403953552E-002 "},
        {1.0f + 0x1p-16f, " 1.000015258789062 "},      // a tie at the 17th digit goes to even
        {1.0f + 3 * 0x1p-16f, " 1.000045776367188 "},  // ... upward when the 16th is odd
        {std::numeric_limits<float>::max(), " 3.402823466385289E+038 "},
        {-std::numeric_limits<float>::max(), "-3.402823466385289E+038 "},
        {std::numeric_limits<float>::min(), " 1.175494350822288E-038 "},
        {std::numeric_limits<float>::denorm_min(), " 1.401298464324817E-045 "},
    };
    for (const auto& c : cases) EXPECT_EQ(format_number(c.value), c.text) << c.value;
}

// The C library writes and reads "2,5" under a decimal-comma locale; the
// game's numbers, key scripts, options and recordings must not follow it.
TEST(Decimal, NumbersIgnoreTheProcessLocale) {
    struct CommaLocale {
        CommaLocale() {
            // POSIX names, then Windows ones.
            for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "German_Germany.1252", "de-DE"}) {
                if (std::setlocale(LC_ALL, name) != nullptr) return;
            }
        }
        ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    } locale;
    ASSERT_STREQ(std::localeconv()->decimal_point, ",")
        << "no locale with a decimal comma is installed (Debian package locales-all)";

    EXPECT_EQ(format_number(2.3f), " 2.299999952316284 ");
    EXPECT_EQ(format_number(0.05f), " 5.000000074505806E-002 ");
    EXPECT_EQ(format_number(-1e16f), "-1.000000027256422E+016 ");
    EXPECT_EQ(number_item("2.5"), 2.5f);
    EXPECT_EQ(number_item("2,5"), 2);
    EXPECT_EQ(double_of("3600.25"), 3600.25);
    EXPECT_EQ(double_of("3600,25"), std::nullopt);
    EXPECT_EQ(shortest_text(43200.05492549322), "43200.05492549322");

    std::string error;
    const auto script = KeyScript::parse("wait 0.5\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), 1u);
    EXPECT_EQ(std::get<ScriptPause>(script->events()[0]).seconds, 0.5);
    std::vector<std::string> args = {"bulls-cows", "--headless", "--clock", "3600.5"};
    std::vector<char*> argv;
    argv.reserve(args.size());
    for (auto& a : args) argv.push_back(a.data());
    const auto options = parse_options(static_cast<int>(argv.size()), argv.data(), error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->clock, 3600.5);
}

TEST(LineItems, NumberIsTheLongestNumberAtTheStartRoundedOnceToAFloat) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* line;
        float value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {" 7", 7},
        {"12abc", 12},
        {"1,2", 1},
        {".5", 0.5},
        {"1E2", 100},
        {"-3", -3},
        {"- 3", 0},
        {"+4", 4},
        {"2.50", 2.5},
        {"1d3", 1000},
        {"1e+2x", 100},
        {"1e", 1},
        {"5.", 5},
        {".", 0},
        {"1 2", 1},
        {"-.25E-1", -0.025f},
        // A quoted item is read as text_item reads it: from inside the quotes.
        {"\"5\"", 5},
        {" \"-2.5,x\"", -2.5f},
        {"\" 7\"4", 7},
        {"\"\"5", 0},
        {"\"", 0},
        {"123456789012345678", 123456789012345678.0f},
        {"1234567890123456789", 0},     // more than 18 digits
        {"0000000000000000000001", 1},  // leading zeros are no digits of the value
        {"1e306", inf},
        {"1e307", 0},
        {"-1e306", -inf},
        {"1e-306", 0},
        {"1e-307", 0},
        {"1e39", inf},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1.4e-45", std::numeric_limits<float>::denorm_min()},
        // Straight from the digits to the float: through a double first,
        // this lands on the tie 1 + 2^-24 and goes to 1.
        {"1.00000005960464478", 1 + 0x1p-23f},
        {"16777217.0000000001", 16777218.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(number_item(c.line), c.value) << '"' << c.line << '"';
}

TEST(LineItems, AZeroKeepsTheSignItIsTypedWith) {
    // Minus zero prints as 0 but seeds the computer's draws differently.
    const struct {
        const char* line;
        bool minus;
    } cases[] = {
        {"0", false},
        {"-0", true},
        {"-0.0", true},
        {"-00abc", true},
        {"-1e-50", true},
        {"-.0E+5", true},
        {"-0e999999", true},
        {"-1e-46", true},
        {"+0", false},
        {"0e-9", false},
        {"1e-50", false},
        {" \"-0\"", true},
        {"-000000000000000000000", true},
        // No number at all, or one the game does not read: plus zero.
        {"-", false},
        {"- 0", false},
        {"-.", false},
        {"-abc", false},
        {"-1234567890123456789", false},
        {"-1e-400", false},
    };
    for (const auto& c : cases) {
        const float value = number_item(c.line);
        EXPECT_EQ(value, 0) << '"' << c.line << '"';
        EXPECT_EQ(std::signbit(value), c.minus) << '"' << c.line << '"';
    }
}

TEST(LineItems, TextIsTheFirstItem) {
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"  ab, cd", "ab"}, {"ab  ", "ab  "},      {"", ""},
        {",x", ""},         {"\"a,b\"c,d", "a,b"},  // a quoted item keeps its commas; the quotes are not part of it
        {"\"open", "open"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_item(c.line), c.text) << '"' << c.line << '"';
}

TEST_F(ConsoleTest, FitRuleMovesTextThatDoesNotFitToTheNextRow) {
    con.set_cursor(5, 78);
    con.print_number(7);  // " 7 " fits exactly
    EXPECT_EQ(cell(5, 79), '7');
    EXPECT_EQ(cursor(), (CellPos{6, 1}));

    con.set_cursor(5, 70);
    con.print_text("abcdefghijklmnopqrst");
    EXPECT_EQ(cell(5, 70), 0);
    EXPECT_EQ(row(6).substr(0, 20), "abcdefghijklmnopqrst");
    EXPECT_EQ(cursor(), (CellPos{6, 21}));
}

TEST_F(ConsoleTest, TextWrapsAfterColumn80) {
    con.set_cursor(3, 1);
    con.print_text(std::string(85, 'x'));
    EXPECT_EQ(row(4), std::string(80, 'x'));  // did not fit from column 1 either: moved first
    EXPECT_EQ(row(5).substr(0, 6), "xxxxx ");
    EXPECT_EQ(cursor(), (CellPos{5, 6}));
}

TEST_F(ConsoleTest, NextZoneWritesBlanksToTheNextZone) {
    const struct {
        int from;
        CellPos to;
        int blanks;
    } cases[] = {{26, {2, 29}, 3}, {29, {2, 43}, 14}, {1, {2, 15}, 14},
                 {56, {2, 57}, 1}, {57, {3, 1}, 0},   {80, {3, 1}, 0}};
    for (const auto& c : cases) {
        con.clear_screen();
        con.set_cursor(2, 1);
        con.print_text(std::string(80, '#'));  // moves to (3, 1)
        con.set_cursor(2, c.from);
        con.next_zone();
        EXPECT_EQ(cursor(), c.to) << c.from;
        EXPECT_EQ(row(2), std::string(c.from - 1, '#') + std::string(c.blanks, ' ') +
                              std::string(80 - c.from + 1 - c.blanks, '#'))
            << c.from;
    }
}

TEST_F(ConsoleTest, GraphicsScrollMovesRowsOneToTwentyFiveAndLeavesTheBottomPixels) {
    con.draw_line(0, 450, 639, 450);
    for (int r = 1; r <= 25; ++r) {
        con.set_cursor(r, 1);
        con.print_text(std::string(1, static_cast<char>('A' + r - 1)));
    }
    con.set_cursor(25, 5);
    con.end_line();
    EXPECT_EQ(cursor(), (CellPos{24, 1}));
    EXPECT_EQ(row(1)[0], 'B');
    EXPECT_EQ(row(24)[0], 'Y');  // the old row 25
    EXPECT_EQ(row(25), std::string(80, ' '));
    EXPECT_EQ(con.screen().pixel(0, 450), 15);
    EXPECT_EQ(con.screen().pixel(3, 399), 0);

    con.set_cursor(23, 1);
    con.end_line();  // from row 23: no scroll
    EXPECT_EQ(cursor(), (CellPos{24, 1}));
    EXPECT_EQ(row(1)[0], 'B');
}

TEST_F(ConsoleTest, TextScrollMovesRowsTwoToTwentyFourAndKeepsRowTwentyFive) {
    con.set_screen_mode(console::Mode::text);
    for (int r = 1; r <= 25; ++r) {
        con.set_cursor(r, 1);
        con.print_text(std::string(1, static_cast<char>('A' + r - 1)));
    }
    con.set_cursor(24, 3);
    con.end_line();
    EXPECT_EQ(cursor(), (CellPos{24, 1}));
    EXPECT_EQ(row(1)[0], 'B');
    EXPECT_EQ(row(23)[0], 'X');
    EXPECT_EQ(row(24), std::string(80, ' '));
    EXPECT_EQ(row(25)[0], 'Y');
}

TEST_F(ConsoleTest, SetCursorOutsideTheScreenIsErrorFive) {
    con.set_cursor(25, 1);
    con.set_cursor(1, 80);
    con.set_place(3);
    for (const auto& place : {std::pair{26.0, 1.0}, {1.0, 81.0}, {0.0, 1.0}, {1.0, 0.0}, {1e30, 1.0}, {NAN, 1.0}}) {
        const ProgramEnd end = ending_of([&] { con.set_cursor(place.first, place.second); });
        EXPECT_EQ(end.status, kErrorIllegalCall);
        EXPECT_EQ(end.report, "Error 5  at pgm-ctr: 3 ");
    }
}

TEST_F(ConsoleTest, ErrorReportIsWrittenOnTheScreenInColourFifteen) {
    con.set_colour(11, 0);
    con.set_cursor(4, 10);
    const ProgramEnd end = ending_of([&] { con.store_or_overflow(1e39); });
    EXPECT_EQ(end.status, kErrorOverflow);
    EXPECT_EQ(row(5).substr(0, 23), "Error 6  at pgm-ctr: 0 ");
    EXPECT_EQ(con.screen().cell(5, 1).fg, 15);
}

TEST_F(ConsoleTest, StoreKeepsEveryMagnitudeThatRoundsToAFloat) {
    const double largest = std::numeric_limits<float>::max();
    EXPECT_EQ(con.store_or_overflow(largest), std::numeric_limits<float>::max());
    EXPECT_EQ(con.store_or_overflow(-largest), -std::numeric_limits<float>::max());
    EXPECT_EQ(con.store_or_overflow(0x1.fffffefp127), std::numeric_limits<float>::max());  // rounds down to it
    // rounds up to infinity
    EXPECT_EQ(ending_of([&] { con.store_or_overflow(0x1.ffffffp127); }).status, kErrorOverflow);
}

TEST_F(ConsoleTest, ScreenModes) {
    con.set_cursor(7, 7);
    con.print_text("x");
    con.set_colour(3, 0);
    con.set_screen_mode(console::Mode::graphics);  // already shown: nothing cleared, cursor kept, colour 15
    EXPECT_EQ(cell(7, 7), 'x');
    EXPECT_EQ(cursor(), (CellPos{7, 8}));
    EXPECT_EQ(con.screen().fg, 15);

    con.set_screen_mode(console::Mode::text);
    EXPECT_EQ(con.screen().mode, Mode::text);
    EXPECT_EQ(cursor(), (CellPos{1, 1}));
    EXPECT_EQ(con.screen().fg, 7);
    EXPECT_EQ(con.screen().text_cell(7, 7).ch, ' ');

    con.set_screen_mode(console::Mode::graphics);
    EXPECT_EQ(cell(7, 7), 0);  // switching cleared the graphics screen
    EXPECT_EQ(cursor(), (CellPos{1, 1}));
    EXPECT_EQ(ending_of([&] { con.set_screen_mode(static_cast<Mode>(1)); }).status, kErrorIllegalCall);
}

TEST_F(ConsoleTest, ColourIsTheLowFourBitsAndBackgroundSetsPaletteZero) {
    con.set_colour(0x1B, 0x41);
    EXPECT_EQ(con.screen().fg, 11);
    EXPECT_EQ(con.screen().palette0, 1);
    con.print_text("a");
    EXPECT_EQ(con.screen().cell(1, 1).fg, 11);
}

TEST_F(ConsoleTest, WritingFillsTheWholeCellAndErasesLines) {
    con.draw_line(0, 5, 639, 5);
    con.set_cursor(1, 2);
    con.print_text(" ");
    for (int x = 8; x < 16; ++x) EXPECT_EQ(con.screen().pixel(x, 5), 0) << x;
    EXPECT_EQ(con.screen().pixel(7, 5), 15);
    EXPECT_FALSE(con.screen().cell(1, 2).lines);
    EXPECT_TRUE(con.screen().cell(1, 1).lines);
}

TEST_F(ConsoleTest, LinesAreDrawnInColourFifteenAtExactPixels) {
    con.set_colour(11, 0);
    con.draw_line(2.5, 3, 5.5, 3);  // halves round to even: x 2 to 6
    const auto& s = con.screen();
    EXPECT_EQ(s.pixel(1, 3), 0);
    for (int x = 2; x <= 6; ++x) EXPECT_EQ(s.pixel(x, 3), 15) << x;
    EXPECT_EQ(s.pixel(7, 3), 0);

    con.draw_line(10, 10, 14, 12, 4);  // a shallow diagonal, both ends included
    for (const auto& [x, y] : {std::pair{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}})
        EXPECT_EQ(s.pixel(x, y), 4) << x;
    EXPECT_EQ(s.pixel(11, 10), 0);

    con.draw_line(-1000, 479, 100000, 479);  // clipped
    EXPECT_EQ(s.pixel(0, 479), 15);
    EXPECT_EQ(s.pixel(639, 479), 15);
}

TEST_F(ConsoleTest, BoxIsFourLinesThroughCornersInEitherOrder) {
    con.draw_box(634, 0, 0, 50);
    const auto& s = con.screen();
    for (const auto& [x, y] :
         {std::pair{0, 0}, {634, 0}, {0, 50}, {634, 50}, {317, 0}, {317, 50}, {0, 25}, {634, 25}}) {
        EXPECT_EQ(s.pixel(x, y), 15) << x << ',' << y;
    }
    EXPECT_EQ(s.pixel(635, 0), 0);
    EXPECT_EQ(s.pixel(1, 1), 0);
    EXPECT_EQ(s.pixel(0, 51), 0);
}

TEST(Chance, FixedSequencesAndTheLastValue) {
    Chance a;
    EXPECT_EQ(a.random_arg(0), -0x1p-31);  // start state: all bits set
    a.reseed(5);
    EXPECT_EQ(a.random_next(), 1636827136 * 0x1p-31);
    EXPECT_EQ(a.random_next(), 735330819 * 0x1p-31);
    EXPECT_EQ(a.random_arg(1), 1967576591 * 0x1p-31);
    Chance b;
    b.reseed(5);
    b.random_next();
    b.random_next();
    const double last = b.random_next();
    b.reseed(123.0);
    EXPECT_EQ(b.random_arg(0), last);               // reseeding keeps the last value
    EXPECT_EQ(b.random_arg(-5), a.random_arg(-5));  // a negative argument reseeds from it
}

TEST(Chance, SeedsBeyondTheFloatRangeBecomeInfinity) {
    EXPECT_EQ(float_bits(1e300), 0x7F800000u);
    EXPECT_EQ(float_bits(-1e300), 0xFF800000u);
    EXPECT_EQ(float_bits(5), 0x40A00000u);
}

namespace {

struct InputTest : ::testing::Test {
    // Types `keys` at the prompt "P" from (row, col), ended by Enter.
    std::pair<std::string, Console*> type_line(KeyScript script, int row = 3, int col = 1) {
        device = std::make_unique<HeadlessDevice>(std::move(script.enter()));
        con = std::make_unique<Console>(*device);
        con->set_screen_mode(console::Mode::graphics);
        con->set_cursor(row, col);
        return {con->input_text("P"), con.get()};
    }
    std::string row(int r) const {
        return console::to_string(con->screen()).substr(static_cast<std::size_t>(r - 1) * 81, 80);
    }
    std::unique_ptr<HeadlessDevice> device;
    std::unique_ptr<Console> con;
};

}  // namespace

TEST_F(InputTest, TypedLineIsEchoedAndEdited) {
    const struct {
        KeyScript keys;
        std::string item;
        std::string shown;  // row 3 from column 1, trailing blanks trimmed
    } cases[] = {
        {KeyScript{}.type("abc"), "abc", "P? abc"},
        {KeyScript{}.type("abc").key(Key::character(keys::backspace)).type("d"), "abd", "P? abd"},
        {KeyScript{}.type("abc").key(Key::extended(scan::left), 2), "a", "P? a"},
        {KeyScript{}.type("abc").key(Key::character(keys::escape)).type("z"), "z", "P? z"},
        {KeyScript{}.type("a").key(Key::character(keys::backspace), 3).type("b"), "b", "P? b"},
        {KeyScript{}.type("аб1вг"), "1", "P? 1"},  // Cyrillic letters are not taken
        // The ends of what is typed: from the space to the tilde, not the control codes around them.
        {KeyScript{}.type("!").key(Key::character(31)).key(Key::character(127)).type("~"), "!~", "P? !~"},
        {KeyScript{}.type("x").key(Key::extended(scan::f1)).key(Key::character(keys::tab)).key(Key::extended(scan::up)),
         "x", "P? x"},
    };
    for (const auto& c : cases) {
        const auto [item, typed_on] = type_line(c.keys);
        EXPECT_EQ(item, c.item);
        std::string shown = row(3);
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(typed_on->screen().cursor, (CellPos{4, 1}));  // Enter ends the line
        EXPECT_FALSE(typed_on->screen().typing_cell);
    }
}

TEST_F(InputTest, LineHoldsAtMost255CharactersAndWrapsWithoutTheFitRule) {
    const auto [item, typed_on] = type_line(KeyScript{}.type(std::string(300, '7')), 3, 75);
    EXPECT_EQ(item, std::string(255, '7'));
    EXPECT_EQ(row(3).substr(74), "P? 777");  // the prompt stays on row 3
    EXPECT_EQ(row(4), std::string(80, '7'));
    EXPECT_EQ(number_item(item), 0);  // far more than 18 digits
}

// Typed across the end of row 24 the line scrolls the screen: the characters
// typed before the scroll moved up a row with it, and Backspace erases them
// where they now stand. On the text screen row 25 does not scroll: what was
// typed there stays.
TEST(Input, BackspaceFollowsTheTypedCharactersUpAScroll) {
    const struct {
        Mode mode;
        int row;         // where the prompt "P" begins, at column 75
        int prompt_row;  // where "P? ab" stands at the end (Enter scrolls no more)
    } cases[] = {
        {Mode::graphics, 24, 23},
        {Mode::text, 24, 23},
        {Mode::text, 25, 25},
    };
    for (const auto& c : cases) {
        // "abc" ends row `row` and scrolls; "de" begin row 24; three Backspaces take back "edc".
        HeadlessDevice device{KeyScript{}.type("abcde").key(Key::character(keys::backspace), 3).enter()};
        Console con(device);
        con.set_screen_mode(c.mode);
        con.set_cursor(c.row, 75);
        EXPECT_EQ(con.input_text("P"), "ab");
        const auto dump = console::to_string(con.screen());
        const auto row = [&](int r) { return dump.substr(static_cast<std::size_t>(r - 1) * 81, 80); };
        EXPECT_EQ(row(c.prompt_row).substr(74), "P? ab ") << "row " << c.row;
        for (int r = c.prompt_row - 1; r <= 25; ++r) {
            if (r == c.prompt_row) continue;
            EXPECT_EQ(row(r), std::string(80, ' ')) << "row " << c.row << ", row " << r;
        }
    }
}

TEST(Input, TypingCellIsShownInverted) {
    HeadlessDevice device{KeyScript{}.type("ab").dump("typing")};
    Console con(device);
    con.set_screen_mode(console::Mode::graphics);
    con.set_cursor(2, 1);
    try {
        con.input_text("Q");
    } catch (const ScriptEnded&) {
    }
    ASSERT_TRUE(con.screen().typing_cell);
    EXPECT_EQ(*con.screen().typing_cell, (CellPos{2, 6}));  // after "Q? ab"
}

// The typing cell's pixels show colour n as colour 15 - n, colour 0 as the
// palette's background: here pixel colours 0, 14 and 15 under the cell at
// row 3, column 10 (x 72..79, y 32..47), the background EGA value 1.
TEST(Render, TypingCellShowsColourNAs15MinusN) {
    Screen screen;
    screen.mode = Mode::graphics;
    screen.palette0 = 1;
    for (int x = 72; x < 80; ++x) {
        screen.pixel(x, 32) = 14;
        screen.pixel(x, 33) = 15;
    }
    screen.pixel(80, 32) = 14;  // the next cell's, not inverted
    screen.typing_cell = CellPos{3, 10};
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
    render(screen, frame);
    const auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * kWidth + x]; };
    for (int x = 72; x < 80; ++x) {
        EXPECT_EQ(at(x, 32), 0xFF0000AAu) << x;  // yellow shown as blue
        EXPECT_EQ(at(x, 33), 0xFF0000AAu) << x;  // white shown as the background, EGA 1: blue
        for (int y = 34; y < 48; ++y) EXPECT_EQ(at(x, y), 0xFFFFFFFFu) << x << "," << y;  // background: white
    }
    EXPECT_EQ(at(80, 32), 0xFFFFFF55u);  // yellow
    EXPECT_EQ(at(71, 40), 0xFF0000AAu);  // the background
    EXPECT_EQ(at(72, 31), 0xFF0000AAu);
    EXPECT_EQ(at(72, 48), 0xFF0000AAu);
}

// A poll that follows an empty poll with nothing in between only waits for a
// key: the device may sleep until one comes. Anything else the game does in
// between keeps the short wait. Either way a poll makes two keys calls.
TEST(IdlePoll, WaitsForeverOnlyRightAfterAnEmptyPoll) {
    const struct {
        const char* between;
        std::function<void(Console&)> call;
        double wait;
    } cases[] = {
        {"nothing", [](Console&) {}, kWaitForever},
        {"a cursor move", [](Console& c) { c.set_cursor(1, 1); }, 0.05},
        {"a text", [](Console& c) { c.print_text("x"); }, 0.05},
        {"a clock reading", [](Console& c) { c.clock_seconds(); }, 0.05},
        {"a draw", [](Console& c) { c.random_next(); }, 0.05},
        {"a beep", [](Console& c) { c.beep(); }, 0.05},
        {"the countdown's pause", [](Console& c) { c.idle_steps(1); }, 0.05},
        {"a step begun", [](Console& c) { c.set_place(3); }, 0.05},
    };
    for (const auto& c : cases) {
        WaitLog device{KeyScript{}};
        Console con(device);
        EXPECT_EQ(con.poll_key(), "");
        c.call(con);
        device.waits.clear();
        EXPECT_EQ(con.poll_key(), "");
        EXPECT_EQ(device.waits, (std::vector<double>{0, c.wait})) << c.between;
    }
}

TEST(IdlePoll, AKeyEndsTheIdleAndLineInputWaitsForeverBetweenKeys) {
    WaitLog device{KeyScript{}.type("a").wait(0.2).type("b").enter()};
    Console con(device);
    EXPECT_EQ(con.poll_key(), "a");
    EXPECT_EQ(con.poll_key(), "");  // right after a key: the short wait
    EXPECT_EQ(device.waits, (std::vector<double>{0, 0, 0.05}));
    device.waits.clear();
    EXPECT_EQ(con.input_text("P"), "b");
    // The prompt, then empty polls until "b" (0.2 s of waits of 0.05 s), then Enter.
    ASSERT_GE(device.waits.size(), 6u);
    EXPECT_EQ(device.waits[1], 0.05);
    EXPECT_EQ(device.waits[3], kWaitForever);
}

// Full, it refuses what comes and keeps what waits; the items come out in
// the order they went in, also once the ring has wrapped round.
TEST(FixedRing, RefusesWhenFullAndKeepsTheOrderAcrossTheWrap) {
    console::FixedRing<int, 3> ring;
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(ring.push(i));
    EXPECT_TRUE(ring.full());
    EXPECT_FALSE(ring.push(4));
    EXPECT_EQ(ring.pop(), 1);
    EXPECT_EQ(ring.pop(), 2);
    EXPECT_TRUE(ring.push(5));
    EXPECT_TRUE(ring.push(6));
    EXPECT_FALSE(ring.push(7));
    ring.front() = 30;
    std::vector<int> out;
    while (!ring.empty()) out.push_back(ring.pop());
    EXPECT_EQ(out, (std::vector<int>{30, 5, 6}));
    ring.push(8);
    ring.clear();
    EXPECT_EQ(ring.size(), 0u);
    EXPECT_TRUE(ring.push(9));
    EXPECT_EQ(ring.front(), 9);
}

TEST(Tones, BeepWaitsOnlyWhenThe32ToneQueueIsFull) {
    HeadlessDevice device{KeyScript{}};
    Console con(device);
    for (int i = 0; i < kToneQueueLength; ++i) con.beep();
    EXPECT_LT(device.now(), kBeepSeconds);
    con.beep();
    EXPECT_GE(device.now(), kBeepSeconds);
    ASSERT_EQ(device.tones().size(), 33u);
    for (std::size_t i = 1; i < device.tones().size(); ++i) {
        EXPECT_DOUBLE_EQ(device.tones()[i].start, device.tones()[i - 1].start + kBeepSeconds);  // no gap
    }
    EXPECT_NEAR(kBeepFrequency, 799.7, 0.05);
    EXPECT_NEAR(kBeepSeconds, 0.247, 0.001);
}

TEST(Clock, AdvancesInWholeTicks) {
    HeadlessOptions options;
    options.start_clock = 100.0;
    HeadlessDevice device{KeyScript{}, options};
    Console con(device);
    const double tick = 65536.0 / 1193180.0;
    const double first = con.clock_seconds();
    EXPECT_NEAR(std::fmod(first, tick), 0, 1e-9);
    EXPECT_LE(first, 100.0);
    EXPECT_GT(first, 100.0 - tick);
    EXPECT_EQ(tick_clock(0.01), 0);  // the first tick after midnight reads 0
}

// How long a device sleeps for the clock's next tick: until tick_clock reads
// past the reading, never more than a tick, nothing once it already does.
TEST(Clock, TheWaitForTheNextTickEndsWhereTheReadingChanges) {
    const double tick = 65536.0 / 1193180.0;
    for (const double now : {0.0, 0.02, 300.0, 43199.99, 86399.99}) {
        const double reading = tick_clock(now);
        const double wait = seconds_until_tick_after(reading, now);
        EXPECT_GT(wait, 0) << now;
        EXPECT_LE(wait, tick) << now;
        EXPECT_EQ(tick_clock(now + wait / 2), reading) << now;
        EXPECT_GT(tick_clock(now + wait), reading) << now;
    }
    EXPECT_EQ(seconds_until_tick_after(tick_clock(300.0), 300.0 + tick), 0);  // a tick later already
    EXPECT_EQ(seconds_until_tick_after(tick_clock(86399.99), 0.01), 0);       // past midnight
}
