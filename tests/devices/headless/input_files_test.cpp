// Key scripts read from a file line by line as the run takes their events:
// the same events as the script read whole, the faults at their lines (a
// line too long, text that is not UTF-8), and no more of the file read than
// the run has used.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "console/end.h"
#include "devices/headless/key_script.h"
#include "devices/platform/line_reader.h"

using devices::headless::KeyScript;
using devices::headless::KeyScriptFile;
using devices::platform::LineReader;
using devices::headless::ScriptEvent;

namespace {

// A file in memory holding `text`, read as a script named "s.keys".
struct ScriptInMemory {
    explicit ScriptInMemory(std::string text) : bytes(std::move(text)) {
        std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
        script = std::make_unique<KeyScriptFile>(std::make_unique<LineReader>(file, "s.keys", true));
    }
    std::string bytes;
    std::unique_ptr<KeyScriptFile> script;
};

// The events of a script until its end or its first fault (then said in `fault`).
std::vector<ScriptEvent> events_of(devices::headless::ScriptSource& script, std::string& fault) {
    std::vector<ScriptEvent> events;
    try {
        for (const ScriptEvent* e = script.head(); e; e = script.head()) {
            events.push_back(*e);
            script.pop();
        }
    } catch (const console::InputFault& f) {
        fault = f.what();
    }
    return events;
}

}  // namespace

TEST(KeyScriptFile, GivesTheEventsOfTheScriptReadWhole) {
    const std::string text =
        "# a comment\n"
        "type 1Жx\n"
        "\n"
        "line Вася\r\n"
        "key esc 3\n"
        "key f12\n"
        "wait 0.25\n"
        "dump menu\n"
        "line";  // a last line without its newline is taken as it is
    std::string error;
    const auto whole = KeyScript::parse(text, error);
    ASSERT_TRUE(whole) << error;
    ScriptInMemory file(text);
    std::string fault;
    EXPECT_EQ(events_of(*file.script, fault), whole->events());
    EXPECT_EQ(fault, "");
    EXPECT_EQ(whole->events().size(), 3u + 5u + 3u + 1u + 1u + 1u + 1u);
}

TEST(KeyScriptFile, AFaultIsFoundAtItsLineAfterTheEventsBeforeIt) {
    const struct {
        std::string text;
        std::size_t events_before;
        std::string fault;
    } cases[] = {
        {"type ab\nbogus 1\n", 2, "line 2: unknown command 'bogus'"},
        {"type ok\ntype caf\xe9\n", 2, "line 2: not UTF-8 text"},
        {"# \xc0\xaf overlong\n", 0, "line 1: not UTF-8 text"},
        {"key \x1b]0;title\x07\n", 0, "line 1: unknown key '\\e]0;title\\x07'"},
        {"key " + std::string(100, 'q') + "\n", 0, "line 1: unknown key '" + std::string(40, 'q') + "...'"},
        {"key esc 100001\n", 0, "line 1: bad repeat count"},
        {"key esc 100000\nkey esc 0\n", 100000, "line 2: bad repeat count"},  // the most repeats, and the least
        {"wait 1\nwait -1\n", 1, "line 2: bad number of seconds"},
        {"dump ../up\n", 0, "line 1: a dump needs a plain file name"},
        {"dump a\x1b"
         "b\n",
         0, "line 1: a dump needs a plain file name"},
        {"dump " + std::string(236, 'd') + "\n", 0, "line 1: a dump's name may be at most 235 bytes long"},
        {"type \u20ac\n", 0, "line 1: code page 866 has no '\u20ac' to type"},
        {"type a\tb\n", 0, "line 1: code page 866 has no '\\x09' to type"},
        // Indented commands are commands; a blank or comment line, indented too, is nothing.
        {"  type ab\n   # note\n  \n\tbogus\n", 2, "line 4: unknown command '\\x09bogus'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(KeyScript::parse(c.text, error)) << c.fault;
        EXPECT_EQ(error, c.fault);
        ScriptInMemory file(c.text);
        std::string fault;
        EXPECT_EQ(events_of(*file.script, fault).size(), c.events_before) << c.fault;
        EXPECT_EQ(fault, "s.keys: " + c.fault);
    }
}

TEST(KeyScriptFile, ALineBeyondItsLengthIsRefusedWithoutReadingOn) {
    // /dev/zero is one endless line: refused once its first 4096 bytes are in.
    ScriptInMemory file("type a\n" + std::string(LineReader::kMaxLineBytes + 1, 'x') + "\ntype b\n");
    std::string fault;
    EXPECT_EQ(events_of(*file.script, fault).size(), 1u);
    EXPECT_EQ(fault, "s.keys: line 2: longer than 4096 bytes");
    ScriptInMemory longest("type " + std::string(LineReader::kMaxLineBytes - 5, 'x') + "\n");
    EXPECT_EQ(events_of(*longest.script, fault).size(), LineReader::kMaxLineBytes - 5);
}

TEST(KeyScriptFile, ReadsOnlyTheLinesTheRunHasTaken) {
    // A pipe that is still being written: the first line's events come before the rest is there.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::FILE* read_end = fdopen(ends[0], "rb");
    KeyScriptFile script(std::make_unique<LineReader>(read_end, "pipe", true));
    ASSERT_EQ(write(ends[1], "key esc 2\nty", 12), 12);
    ASSERT_NE(script.head(), nullptr);
    script.pop();
    ASSERT_NE(script.head(), nullptr);  // the second Esc: no read needed, none blocks
    script.pop();
    ASSERT_EQ(write(ends[1], "pe z\n", 5), 5);
    close(ends[1]);
    ASSERT_NE(script.head(), nullptr);
    EXPECT_EQ(std::get<console::Key>(*script.head()), console::Key::character('z'));
    script.pop();
    EXPECT_EQ(script.head(), nullptr);
}
