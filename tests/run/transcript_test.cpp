// The transcript: the text of a run as UTF-8 lines, for screen readers.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "game_run.h"
#include "run/transcript.h"
#include "string_out.h"

using console::Key;
using devices::headless::KeyScript;
using namespace text::literals;

namespace {

// Splits at newlines, so a text that ends in one gives no empty last entry, and a last line
// without its newline still counts. An empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the game on `keys` with a transcript and gives its lines.
std::vector<std::string> transcript_of(KeyScript keys) {
    StringOut out;
    {
        // The inner block destroys the run first and the transcript after it, in reverse order of
        // declaration. The listener pointer therefore stays valid as long as the run exists, and
        // the text is read once the transcript is gone.
        run::Transcript transcript(out);
        GameRun run(std::move(keys));
        run.con.set_listener(&transcript);
        run.run();
    }
    return lines_of(out.text());
}

}  // namespace

TEST(Transcript, WritesEachEndedLineAsUtf8WithoutTrailingOrBlankLines) {
    StringOut out;
    run::Transcript transcript(out);
    transcript.text("Ваше число:"_cp866);
    transcript.text(" 1  2 ");
    // The blank after the 2 was held back as trailing; it is written now because more text follows
    // it on the line.
    transcript.text("?");
    transcript.line_end();
    // A line of 43 blanks counts as empty, so neither this line end nor the one after it adds a
    // newline.
    transcript.text(std::string(43, ' '));  // the game clears its message line
    transcript.line_end();
    transcript.line_end();
    // The leading blank is kept and the two trailing ones are dropped.
    transcript.text(" Об Игре.  "_cp866);
    transcript.line_end();
    transcript.text("Error");  // the error report ends the run without ending its line
    transcript.finish();
    // The first call ended the "Error" line; a second one must not add another newline.
    transcript.finish();
    EXPECT_EQ(out.text(), "Ваше число: 1  2 ?\n Об Игре.\nError\n");
}

TEST(Transcript, WritesEachTextAsItIsPrintedHoldingBackOnlyTrailingBlanks) {
    StringOut out;
    run::Transcript transcript(out);
    const auto text = [&](std::string_view t) { transcript.text(t); };
    const auto line_end = [&](std::string_view) { transcript.line_end(); };
    // The rows build on one another in a single transcript. In the last two, "  " writes nothing,
    // then "a  " brings out those two blanks before the a and holds back two of its own.
    const struct {
        std::function<void(std::string_view)> step;
        std::string arg;
        std::string file;  // all the file holds after the step
    } steps[] = {
        {text, std::string("Имя:"_cp866), "Имя:"},
        {text, "? ", "Имя:?"},  // the game waits here: the prompt is in the file
        {text, "Vasya", "Имя:? Vasya"},
        {line_end, "", "Имя:? Vasya\n"},
        {text, "   ", "Имя:? Vasya\n"},
        {line_end, "", "Имя:? Vasya\n"},
        {text, "  ", "Имя:? Vasya\n"},
        {text, "a  ", "Имя:? Vasya\n  a"},
    };
    for (const auto& s : steps) {
        s.step(s.arg);
        EXPECT_EQ(out.text(), s.file) << "after '" << s.arg << "'";
    }
}

namespace {

// What the file holds when the game has waited for the key after `keys` until the run stopped.
std::string transcript_while_waiting(KeyScript keys) {
    StringOut out;
    run::Transcript transcript(out);
    GameRun run(std::move(keys));
    run.con.set_listener(&transcript);
    run.run();
    // The text is taken while the transcript is still alive and unfinished, so a prompt whose line
    // has not ended shows up just as it stands in the file.
    return out.text();
}

}  // namespace

TEST(Transcript, APromptIsInTheFileWhileTheGameWaitsForItsAnswer) {
    // "11" starts the game and picks the first level. In the second case "Vas" is typed but not
    // entered, and the file still ends at the prompt: typed characters reach the transcript with
    // the entered line.
    const struct {
        KeyScript keys;
        std::string last_line;  // what the file ends in, after its last newline
    } cases[] = {
        {KeyScript{}.type("11"), "С кем же я сегодня играю? Введите имя (свое!):?"},
        {KeyScript{}.type("11").type("Vas"), "С кем же я сегодня играю? Введите имя (свое!):?"},
        {KeyScript{}.type("11").line("Vasya"), "Первая цифра:?"},
        {KeyScript{}.type("11").line("Vasya").line("1").line("2").line("3"), "Последняя цифра:?"},
    };
    for (const auto& c : cases) {
        const std::string file = transcript_while_waiting(c.keys);
        // If the file had no newline, rfind would give npos, and adding 1 wraps that to 0, so the
        // whole text would be compared.
        EXPECT_EQ(file.substr(file.rfind('\n') + 1), c.last_line);
    }
}

TEST(Transcript, FollowsTheScreensPromptsAndTypedLinesInOrder) {
    // "Vasyx", a backspace and "a" make Vasya, and the escape discards the 9 before the 1 is
    // typed. 1e39 is above the largest float, about 3.4e38, so the last answer ends the run with
    // the error line.
    const auto lines = transcript_of(KeyScript{}
                                         .type("11")
                                         .type("Vasyx")
                                         .key(Key::character(console::keys::backspace))
                                         .line("a")
                                         .type("9")
                                         .key(Key::character(console::keys::escape))
                                         .line("1")
                                         .line("2")
                                         .line("3")
                                         .line("1e39"));
    const std::vector<std::string> expected = {
        "1.Начать Игру!",
        "  2.Об Игре",
        "3.Выход в DOS.",
        "Выберите уровень игры:",
        "1.Легкий",
        "2.Cредний",
        "3.Тяжелый",
        "4.А может,для начала прочесть инструкцию?",
        "С кем же я сегодня играю? Введите имя (свое!):? Vasya",  // the line as entered, not its edits
        "А теперь,пожалуйста,скажите Ваше число:",
        "Первая цифра:? 1",
        "Вторая цифра:? 2",
        "Третья цифра:? 3",
        "Последняя цифра:? 1e39",
        "Error 6  at pgm-ctr: 7",
    };
    EXPECT_EQ(lines, expected);
}

TEST(Transcript, KeepsTheSpacesOfPrintZonesBetweenTexts) {
    const auto lines =
        transcript_of(KeyScript{}.type("11").line("Vasya").line("1").line("2").line("3").line("4").type("x"));
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[14], "Ваше число: 1  2  3  4 ?");
    // The first text is 17 columns wide and starts at column 9, so it ends at 25. The second
    // starts at 43, which leaves the 17 blanks of columns 26 to 42. The next row has the same
    // widths.
    EXPECT_EQ(lines[15], "К о м п ь ю т е р" + std::string(17, ' ') + "Vasya");
    EXPECT_EQ(lines[16], "Мое число:? ? ? ?" + std::string(17, ' ') + "Ваше число: 1  2  3  4");
    EXPECT_EQ(lines[17], "Информационный экран:");
    EXPECT_EQ(lines[18], "Орел или решка? (1-орел/0-решка)");
}
