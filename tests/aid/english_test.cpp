// The English reading aid: its table holds every text the game can show, and
// at each moment of play it gives the table's English for what the screen
// shows (as the headless text dumps hold it).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "aid/english_table.h"
#include "aid/reading_aid.h"
#include "console/chance.h"
#include "game_run.h"
#include "texts/game_texts.h"

using devices::headless::KeyScript;

namespace {

// ---- the game's texts, read from its source ------------------------------------

// The text of a C++ string literal's body: escapes decoded (the game writes
// its Latin look-alike letters as \x escapes), the rest as it stands.
std::string unescaped(std::string_view body) {
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\' || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        const char e = body[++i];
        if (e == 'x') {
            std::size_t end = i + 1;
            while (end < body.size() && std::isxdigit(static_cast<unsigned char>(body[end]))) ++end;
            out += static_cast<char>(std::stoi(std::string(body.substr(i + 1, end - i - 1)), nullptr, 16));
            i = end - 1;
        } else {
            out += e == 'n' ? '\n' : e;
        }
    }
    return out;
}

// Every "..."_cp866 literal of a source file (adjacent literals joined, as
// the compiler joins them), as code page 866 bytes. Comments and character
// literals are skipped.
std::vector<std::string> cp866_literals(const std::string& source) {
    std::vector<std::string> found;
    std::string joined;
    bool in_literal_run = false;
    for (std::size_t i = 0; i < source.size();) {
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i) + 2;
            continue;
        }
        const char c = source[i];
        if (c == '"' || c == '\'') {
            std::size_t end = i + 1;
            while (end < source.size() && source[end] != c) end += source[end] == '\\' ? 2 : 1;
            if (c == '"') {
                joined += unescaped(std::string_view(source).substr(i + 1, end - i - 1));
                in_literal_run = true;
            }
            i = end + 1;
            continue;
        }
        if (in_literal_run && !std::isspace(static_cast<unsigned char>(c))) {
            if (source.compare(i, 6, "_cp866") == 0) found.push_back(text::cp866_from_utf8(joined));
            joined.clear();
            in_literal_run = false;
        }
        ++i;
    }
    return found;
}

// Every "..."_cp866 literal of the files of src/ROOM.
std::vector<std::string> literals_of_room(const char* room) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(BC_SOURCE_DIR) + "/" + room)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        const std::string source{std::istreambuf_iterator<char>(in), {}};
        for (auto& t : cp866_literals(source)) found.push_back(std::move(t));
    }
    return found;
}

bool in_table(std::string_view text) {
    if (text == texts::kBullsAnd) return true;  // no text of its own: the aid reads the score lines by it
    for (const auto& t : aid::translated_texts()) {
        if (t.russian == text) return true;
    }
    for (const auto& page : aid::pages()) {
        if (std::find(page.russian.begin(), page.russian.end(), text) != page.russian.end()) return true;
    }
    return false;
}

TEST(EnglishTable, HoldsEveryTextOfTheGame) {
    const auto found = literals_of_room("texts");
    // The reader of the source works: it found the texts, escapes and all.
    ASSERT_GE(found.size(), 50u);
    using namespace text::literals;
    ASSERT_NE(std::find(found.begin(), found.end(), "2.\x43редний"_cp866), found.end());
    for (const auto& text : found) EXPECT_TRUE(in_table(text)) << "not in the table: " << text::utf8_from_cp866(text);
}

// The game's texts are written in src/texts/ alone: one written in a screen
// would have no English, or its Russian twice (there and in the table).
TEST(EnglishTable, NoRoomButTheTextsWritesATextOfTheGame) {
    for (const char* room : {"game", "screens", "aid"}) {
        for (const auto& text : literals_of_room(room)) {
            ADD_FAILURE() << "src/" << room
                          << " writes its own text (name it in texts/game_texts.h): " << text::utf8_from_cp866(text);
        }
    }
}

TEST(EnglishTable, EveryTextHasItsOwnEnglish) {
    std::vector<std::string_view> seen;
    for (const auto& t : aid::translated_texts()) {
        EXPECT_FALSE(t.english.empty()) << text::utf8_from_cp866(t.russian);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), t.russian), 0) << text::utf8_from_cp866(t.russian);
        seen.push_back(t.russian);
    }
    for (const auto& page : aid::pages()) EXPECT_FALSE(page.english.empty());
}

// ---- the aid at each moment of play --------------------------------------------

// The dump's English section after a run of `keys`; the coin falls heads.
std::vector<std::string> english_after(KeyScript keys, bool heads = true) {
    GameRun run(std::move(keys));
    run.device.script_clock(clock_for_game(coin_reading(heads)));
    run.run();
    const std::string dump = devices::headless::english_dump(run.con.screen());
    EXPECT_TRUE(dump.starts_with(devices::headless::kEnglishHeading));
    std::vector<std::string> lines;
    for (std::size_t at = devices::headless::kEnglishHeading.size(); at < dump.size();) {
        const auto end = dump.find('\n', at);
        lines.push_back(dump.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

using Lines = std::vector<std::string>;

int characters(const std::string& utf8) {
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
const Lines kBoard = {"C o m p u t e r", "My number:? ? ? ?   Your number: 1 2 3 4", "Information screen:"};

const std::string kNumberAgain = "Any key: type your number again (4 different digits, each 0 to 9).";
const std::string kGameBegins = "Any key: the game begins.";
const std::string kBackToMenu = "Any key: back to the main menu.";

Lines board_with(const Lines& more) {
    Lines lines = kBoard;
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

TEST(EnglishAid, ShowsTheMenusItems) {
    EXPECT_EQ(english_after(KeyScript{}),
              (Lines{"1.Start the Game!", "2.About the Game", "3.Exit to DOS.", "Press 1, 2 or 3."}));
    EXPECT_EQ(english_after(KeyScript{}.type("1")),
              (Lines{"Choose the level of the game:", "1.Easy (9 turns)", "2.Medium (7 turns)", "3.Hard (4 turns)",
                     "4.Or maybe read the instructions first?", "Press 1, 2, 3 or 4; q goes back to the main menu."}));
}

TEST(EnglishAid, ShowsEachPageWhole) {
    struct Case {
        const char* name;
        KeyScript keys;
        std::string first, last, hint;
    };
    const Case cases[] = {
        {"about page", KeyScript{}.type("2"), "About the Game.", "breaks, and to their faithful COMPUTER!!",
         "Any key: back to the main menu."},
        {"instructions 1", KeyScript{}.type("1").type("4"), "A few instructions...",
         "words!) like this, for example: '2b1k' (b = bulls, k = cows), which", "Any key: the next page."},
        {"instructions 2", KeyScript{}.type("1").type("4").type("x"), "means: 2 bulls, 1 cow...",
         "YOUR STUPID COMPUTER.", "Any key: back to the level menu."},
    };
    for (const auto& c : cases) {
        const Lines lines = english_after(c.keys);
        ASSERT_GE(lines.size(), 3u) << c.name;
        EXPECT_EQ(lines.front(), c.first) << c.name;
        EXPECT_EQ(lines.end()[-2], c.last) << c.name;
        EXPECT_EQ(lines.back(), c.hint) << c.name;
        EXPECT_LE(lines.size(), static_cast<std::size_t>(aid::kMostLines)) << c.name;
        for (const auto& line : lines) EXPECT_LE(characters(line), aid::kLineWidth) << c.name;
    }
}

TEST(EnglishAid, ShowsRegistrationsPromptsEchoAndComplaints) {
    EXPECT_EQ(english_after(KeyScript{}.type("1").type("1").type("Vasya")),
              (Lines{"Who am I playing with today? Type your name (your own!): Vasya", "Type your name, then Enter."}));
    EXPECT_EQ(english_after(KeyScript{}.type("1").type("1").line("Vasya").type("7")),
              (Lines{"And now,please,tell me Your number:   First digit: 7",
                     "Type a digit 0 to 9 of your secret number, then Enter."}));
    EXPECT_EQ(english_after(KeyScript{}.type("1").type("1").line("Vasya").line("1").line("2").line("3").line("4")),
              (Lines{"And now,please,tell me Your number:   Last digit: 4", "Your number: 1 2 3 4 ?",
                     "Any key: on to the board."}));
    EXPECT_EQ(english_after(KeyScript{}.type("1").type("1").line("Vasya").line("12").line("1").line("2").line("3")),
              (Lines{"And now,please,tell me Your number:   Last digit: 3", "Your number: 12 1 2 3 ?",
                     "Something's not right here! There must be 4 characters in all!", kNumberAgain}));
    EXPECT_EQ(english_after(KeyScript{}.type("1").type("1").line("Vasya").line("5").line("6").line("7").line("7")),
              (Lines{"And now,please,tell me Your number:   Last digit: 7", "Your number: 5 6 7 7 ?",
                     "This game is not for average minds!", kNumberAgain}));
}

TEST(EnglishAid, ShowsTheBoardTheTossAndWhoOpens) {
    KeyScript keys;
    EXPECT_EQ(english_after(to_board(keys, "1")),
              board_with({"Heads or tails? (1-heads/0-tails)", "Press 1 for heads or 0 for tails."}));
    keys.type("1");
    EXPECT_EQ(english_after(keys, true), board_with({"Well then,I suppose you may go first!", kGameBegins}));
    EXPECT_EQ(english_after(keys, false), board_with({"I think I'll go first!Ha-ha-ha!!!", kGameBegins}));
    keys.type(" ");
    EXPECT_EQ(english_after(keys, true),
              board_with({"Type the first digit:", "Guess my number: type a digit 0 to 9, then Enter."}));
}

TEST(EnglishAid, ShowsTheReplyPromptAndTheLastScoreInWords) {
    KeyScript keys;
    to_board(keys, "1").type("1").type(" ");
    guess(keys, "2415").type("2");  // 2 4 1 5 against 5 2 3 1: no bull, three cows
    EXPECT_EQ(english_after(keys),
              board_with({"Well,and what did I get right??? 2",
                          "Score my latest guess (the bottom line on the left): bulls then cows, 21 is 2",
                          "bulls and 1 cow; then Enter.", "Your last guess 2 4 1 5: 0 bulls and 3 cows",
                          std::string(aid::kComputerListNote), std::string(aid::kScoreLineNote)}));
}

TEST(EnglishAid, ShowsTheWinAndTheLoss) {
    KeyScript win;
    to_board(win, "1").type("1").type(" ");
    guess(win, "5999").line("10");
    guess(win, "5231");
    EXPECT_EQ(english_after(win), board_with({"This time you got lucky!!! You Won...", kBackToMenu,
                                              "Your last guess 5 9 9 9: 1 bull and 0 cows",
                                              std::string(aid::kComputerListNote), std::string(aid::kScoreLineNote)}));
    KeyScript loss;
    to_board(loss, "3").type("1").type(" ");
    for (int turn = 1; turn < 4; ++turn) guess(loss, "9999").line("0");
    guess(loss, "9239");
    EXPECT_EQ(english_after(loss),
              board_with({"Looks like you need some more practice,SONNY!!!", kBackToMenu,
                          "Your last guess 9 2 3 9: 2 bulls and 0 cows", std::string(aid::kComputerListNote),
                          std::string(aid::kScoreLineNote), std::string(aid::kRevealNote)}));
}

TEST(EnglishAid, ShowsTheCountdownTheFarewellAndTheErrorReport) {
    GameRun countdown(KeyScript{}.type("3"));
    std::vector<std::string> seen;
    countdown.device.on_present = [&](const console::Screen& screen) {
        seen.push_back(aid::plain_text(aid::read_screen(screen).lines));
    };
    countdown.run();
    const std::string stay = "Any key: stay in the game (back to the menu). Wait for 0 and the game ends.\n";
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Are You Sure? 7\n" + stay), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Are You Sure? 0\n" + stay), seen.end());
    GameRun farewell(KeyScript{}.type("3").wait(10));
    farewell.run();
    EXPECT_EQ(aid::plain_text(aid::read_screen(farewell.con.screen()).lines),
              "Brumzel.Lumo.1998\nAny key: leave the game.\n");
    EXPECT_EQ(
        english_after(KeyScript{}.type("1").type("1").line("Vasya").line("1e39")),
        (Lines{"And now,please,tell me Your number:   First digit: 1e39",
               "Error 6 at program counter 7: an overflow, a number too big for the game.", "The game has ended."}));
}

// A text of the game is read wherever it stands on its row, up to the last column.
TEST(EnglishAid, ReadsATextUpToTheRowsLastColumn) {
    const std::string_view prompt = texts::kReplyPrompt;
    const int length = static_cast<int>(prompt.size());
    for (const int col : {1, 40, console::kColumns + 1 - length}) {
        devices::headless::HeadlessDevice device{KeyScript{}};
        console::Console con(device);
        con.set_cursor(11, col);
        con.print_text(prompt);
        const aid::Reading reading = aid::read_screen(con.screen());
        EXPECT_EQ(reading.untranslated, 0) << "at column " << col;
        EXPECT_TRUE(aid::plain_text(reading.lines).starts_with("Well,and what did I get right???"))
            << "at column " << col;
    }
}

// What the line input put on the screen is the player's, whatever it says:
// a name typed as the console's error report stays a name, and values the
// fit rule moved to the next row stay in "Your number" and the score line.
TEST(EnglishAid, ReadsTypedTextAndMovedValuesAsThePlayers) {
    const std::string report_name = "Error 6  at pgm-ctr: 3";
    EXPECT_EQ(english_after(KeyScript{}.type("1").type("1").type(report_name)),
              (Lines{"Who am I playing with today? Type your name (your own!): " + report_name,
                     "Type your name, then Enter."}));
    KeyScript huge;
    huge.type("1")
        .type("1")
        .line("Vasya")
        .line("123456789012345678")
        .line("1e30")
        .line("-1.234567e-20")
        .line("3.3333333");
    const Lines echo = english_after(huge);
    ASSERT_GE(echo.size(), 3u);
    EXPECT_EQ(echo[1] + " " + echo[2],
              "Your number: 1.234567905190871E+017 1.000000015047466E+030 -1.234566983456037E-020 3.333333253860474 ?");
    // A name too long for the title's row runs over the rows below it.
    KeyScript keys;
    const std::string long_name = report_name + " and more, to go long: " + report_name + " " + report_name;
    to_board(keys, "1", long_name.c_str()).type("1").type(" ");
    keys.line("123456789012").line("1e30").line("3").line("4");  // the second value begins the next row
    EXPECT_EQ(english_after(keys),
              board_with({"Well,and what did I get right???",
                          "Score my latest guess (the bottom line on the left): bulls then cows, 21 is 2",
                          "bulls and 1 cow; then Enter.",
                          "Your last guess 123456790528 1.000000015047466E+030 3 4: 1 bull and 0 cows",
                          std::string(aid::kComputerListNote), std::string(aid::kScoreLineNote)}));
}

// A device short of lines (a terminal of 26 to 40 lines) shows what the
// game waits on first, and every line can be scrolled to; with room for all
// it shows them as they are.
TEST(EnglishAid, FitsItsLinesToAnyRoomEveryLineReachable) {
    KeyScript keys;
    to_board(keys.type("1").type("4").type(" ").type(" "), "1");
    const console::Screen board = [&] {
        GameRun run(keys);
        run.run();
        return run.con.screen();
    }();
    GameRun page(KeyScript{}.type("1").type("4"));
    page.run();
    for (const auto* screen : {&board, &page.con.screen()}) {
        const auto lines = aid::read_screen(*screen).lines;
        ASSERT_FALSE(lines.empty());
        for (const int room : {1, 2, 3, 5, 14, 40}) {
            int scroll = 0;
            const auto first = aid::fit_lines(lines, room, scroll);
            ASSERT_EQ(first.size(), std::min<std::size_t>(lines.size(), static_cast<std::size_t>(room))) << room;
            if (lines.size() <= static_cast<std::size_t>(room)) {
                EXPECT_EQ(aid::plain_text(first), aid::plain_text(lines)) << room;
                continue;
            }
            const auto live = std::count_if(lines.begin(), lines.end(), [](const aid::Line& l) { return l.live; });
            ASSERT_GT(live, 0) << room;
            for (std::size_t i = 0; i < std::min<std::size_t>(static_cast<std::size_t>(live), first.size()); ++i) {
                EXPECT_TRUE(first[i].live) << room << ": " << first[i].text;
            }
            if (room >= 3) {
                EXPECT_TRUE(first.back().text.starts_with(aid::kMoreLead)) << room;
            }
            std::vector<std::string> seen;
            for (scroll = 0; scroll < static_cast<int>(lines.size()); ++scroll) {
                int at = scroll;
                for (const auto& line : aid::fit_lines(lines, room, at)) seen.push_back(line.text);
            }
            for (const auto& line : lines) {
                EXPECT_NE(std::find(seen.begin(), seen.end(), line.text), seen.end()) << room << ": " << line.text;
            }
        }
    }
    EXPECT_EQ(aid::note(aid::read_screen(board).lines),
              "Heads or tails? (1-heads/0-tails) Press 1 for heads or 0 for tails. | C o m p u t e r My number:? ? ? "
              "?   Your number: 1 2 3 4 Information screen:");
}

// Every frame of games that go down every path (the pages, every complaint,
// every call of the coin, both endings, the countdown and the farewell):
// each Cyrillic letter on the screen belongs to a text of the table.
TEST(EnglishAid, LeavesNoRussianUntranslatedOnAnyScreen) {
    for (const bool heads : {true, false}) {
        KeyScript keys;
        keys.type("2").type(" ").type("1").type("4").type(" ").type(" ").type("1").line("Vasya");
        // One number for each complaint, then one that is taken.
        for (const char* bad : {"-1 1 2 3", "12 1 2 3", "1 2 1 3", "5 1 2 1", "5 6 7 7"}) {
            for (std::string_view rest = bad; !rest.empty();) {
                const auto blank = rest.find(' ');
                keys.line(std::string(rest.substr(0, blank)));
                rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
            }
            keys.type(" ");
        }
        keys.line("1").line("2").line("3").line("4").type(" ").type("0").type(" ");
        // Heads and the call "0": the computer opens, and the player has 8 turns, not 9.
        if (heads) keys.line("21");
        for (int turn = heads ? 2 : 1; turn < 9; ++turn) guess(keys, "9999").line("21");
        guess(keys, "9999");
        keys.type(" ").type("3").wait(10).type(" ");
        GameRun run(keys);
        // The about page goes back to the start, which reads the clock again.
        run.device.script_clock({kStartReading, kStartReading, kSecretReading, kSecretReading, kSecretReading,
                                 kSecretReading, coin_reading(heads)});
        std::vector<screens::Step> steps;
        run.device.on_present = [&](const console::Screen& screen) {
            const auto reading = aid::read_screen(screen);
            EXPECT_EQ(reading.untranslated, 0) << console::to_string(screen);
            EXPECT_LE(reading.lines.size(), static_cast<std::size_t>(aid::kMostLines));
        };
        run.run([&](screens::Step step) { steps.push_back(step); });
        EXPECT_TRUE(run.end) << "the run did not reach the farewell";
        for (const auto step : {screens::Step::about_page, screens::Step::instruction_pages,
                                screens::Step::opening_guess, screens::Step::loss_ending, screens::Step::farewell}) {
            if (step == screens::Step::opening_guess && !heads) continue;
            EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << static_cast<int>(step);
        }
    }
}

}  // namespace
