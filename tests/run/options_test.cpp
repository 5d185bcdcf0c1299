// The command line: options, their values and the faults it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/options.h"

using namespace run;

namespace {

// Lays out the arguments as main would receive them, with the program's name in slot 0, and hands
// them to parse_options. The strings belong to this call and are gone when it returns, while the
// tests read the Options afterwards, so the result must hold its own copies. No null pointer
// closes the array, so the count passed is its only end.
std::optional<Options> parse(std::vector<std::string> args, std::string& error) {
    // The name goes in before any pointer is taken, because the insertion moves the strings, and a
    // short string keeps its characters inside itself.
    args.insert(args.begin(), "bulls-cows");
    std::vector<char*> argv;
    argv.reserve(args.size());
    // By reference: data() of a copy would point at characters that end with the loop's step.
    for (auto& a : args) argv.push_back(a.data());
    return parse_options(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

TEST(Options, ReadValuesAfterTheOptionOrAfterAnEqualsSign) {
    std::string error;
    // Both spellings of a value are mixed on one line. "--transcript=-" shows that a lone dash is
    // a value. --keys, --dump and --clock are accepted here because --headless comes with them.
    const auto o = parse({"--headless", "--keys", "k.txt", "--dump=out", "--clock", "3600.5", "--record", "r.rec",
                          "--transcript=-", "--mute"},
                         error);
    // An assertion that stops the test, since the lines below look inside the result.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->display, Options::Display::headless);
    EXPECT_EQ(o->keys_file, "k.txt");
    EXPECT_EQ(o->dump_dir, "out");
    // 3600.5 has an exact binary form, so plain equality holds.
    EXPECT_EQ(o->clock, 3600.5);
    EXPECT_EQ(o->record_file, "r.rec");
    EXPECT_EQ(o->transcript_file, "-");
    EXPECT_TRUE(o->mute);
    EXPECT_FALSE(o->help);

    // A replay needs no --headless: here it plays in the window, where --fullscreen and --scale
    // are allowed too.
    const auto replay = parse({"--window", "--replay", "game.rec", "--fullscreen", "--scale=3"}, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->display, Options::Display::window);
    EXPECT_EQ(replay->replay_file, "game.rec");
    EXPECT_TRUE(replay->fullscreen);
    EXPECT_EQ(replay->scale, 3);
    // Without --colours the theme's colours stay off, the same result as "--colours vga" gives
    // below.
    EXPECT_FALSE(replay->theme_colours);
    EXPECT_TRUE(parse({"--terminal", "--colours=terminal"}, error)->theme_colours);
    EXPECT_FALSE(parse({"--terminal", "--colours", "vga"}, error)->theme_colours);
    EXPECT_TRUE(parse({"-h"}, error)->help);
    EXPECT_TRUE(parse({"--version"}, error)->version);
    EXPECT_TRUE(parse({"-V"}, error)->version);
    // The dash given as an argument of its own is still the value of --keys, not an unknown
    // option.
    EXPECT_EQ(parse({"--headless", "--keys", "-"}, error)->keys_file, "-");
    // The same device twice is one device; the window's options stand without one (a window when there is a display).
    EXPECT_EQ(parse({"--terminal", "--terminal"}, error)->display, Options::Display::terminal);
    EXPECT_EQ(parse({"--scale", "2", "--fullscreen"}, error)->scale, 2);
    // The English reading aid, on every device; off unless asked for.
    EXPECT_FALSE(o->english);
    for (const char* device : {"--window", "--terminal", "--headless"}) {
        EXPECT_TRUE(parse({device, "--english"}, error)->english) << device;
    }
    EXPECT_TRUE(parse({"--english"}, error)->english);
}

// Each row pairs a command line with its complete message. Some rows also fix which fault is told
// first: "--replay b --clock 5" lacks --headless too, yet the clash with --replay is reported.
// Repeating a value option is refused even with the same value, as in "--dump=a --dump a", whereas
// a repeated device passes.
TEST(Options, RefuseFaultsWithOneLine) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"game.rec"}, "unknown option game.rec"},
        {{"--keys"}, "option --keys needs a value"},
        {{"--replay="}, "option --replay needs a value"},
        {{"--mute=yes"}, "option --mute takes no value"},
        {{"--english=yes"}, "option --english takes no value"},
        {{"--scale", "0"}, "--scale takes a whole number from 1 to 16"},
        {{"--scale=2x"}, "--scale takes a whole number from 1 to 16"},
        {{"--clock", "86400.001"}, "--clock takes seconds since midnight, 0 to 86400"},
        {{"--colours", "cga"}, "--colours takes vga or terminal"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay cannot be used together"},
        {{"--headless", "--replay", "b", "--keys", "k"},
         "--keys and --replay cannot be used together: a replay brings its own keys"},
        {{"--replay", "b", "--clock", "5"},
         "--clock and --replay cannot be used together: a replay brings its own clock"},
        {{"--window", "--terminal"}, "--window and --terminal cannot be used together: the game plays on one device"},
        {{"--headless", "--mute", "--window"},
         "--headless and --window cannot be used together: the game plays on one device"},
        {{"--window=yes"}, "option --window takes no value"},
        {{"--keys", "k"}, "--keys works only with --headless"},
        {{"--window", "--dump", "out"}, "--dump works only with --headless"},
        {{"--clock=5", "--terminal"}, "--clock works only with --headless"},
        {{"--terminal", "--scale", "2"}, "--scale works only in the window, not with --terminal"},
        {{"--headless", "--fullscreen"}, "--fullscreen works only in the window, not with --headless"},
        {{"--window", "--colours", "vga"}, "--colours works only in the terminal, not with --window"},
        // A value given twice, whichever way it is written.
        {{"--headless", "--keys", "a", "--keys", "b"}, "--keys is given twice: it takes one value"},
        {{"--headless", "--dump=a", "--dump", "a"}, "--dump is given twice: it takes one value"},
        {{"--clock=5", "--headless", "--clock=6"}, "--clock is given twice: it takes one value"},
        {{"--colours", "vga", "--colours", "terminal"}, "--colours is given twice: it takes one value"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a message left by the row before cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(Options, TheUsageIsTheHelpsFirstLine) {
    EXPECT_EQ(synopsis(), "usage: bulls-cows [--window | --terminal | --headless] [options]\n");
    // Only the manual's reference is set. The other fields keep their defaults, which must include
    // the terminal, since its options are looked for below.
    const std::string help = help_text({.manual = "man 6 bulls-cows"});
    EXPECT_TRUE(help.starts_with(synopsis()));
    for (const char* option :
         {"--window", "--terminal", "--scale", "--fullscreen", "--mute", "--english", "--colours", "--headless",
          "--keys", "--dump", "--clock", "--record", "--replay", "--transcript", "--help", "--version"}) {
        // The two spaces in front pick out an option's own entry, also one indented by four, and
        // the space behind keeps a longer name from matching.
        EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
    // The help's layout: explanations from column 23, an option under its
    // device two further in, a head too wide on a line of its own.
    for (const char* lines : {"\n  --window            play in a window (Alt+Enter toggles full screen)\n"
                              "                      Print Screen or Ctrl+Alt+S saves a screenshot (PNG)\n"
                              "    --scale N         window scale (default: the largest that fits)\n",
                              "\n    --colours vga|terminal\n                      the game's own colours (vga,",
                              "\n  --mute              no sound (in a terminal, no bell either)\n",
                              "\n                      of each text dump; in the terminal the lines below it\n",
                              "\n  --help              show this help (also -h)\n"
                              "  --version           show the version (also -V)\n\n"
                              "Keys, screens and file formats: man 6 bulls-cows\n"}) {
        // The leading newline ties each piece to the start of a line, so the spaces count as
        // columns: 2 + 8 for "--window" + 12 spaces puts the explanation in column 23. "--colours
        // vga|terminal" ends at 4 + 22 = 26, past that column, so its explanation starts on the
        // next line.
        EXPECT_NE(help.find(lines), std::string::npos) << lines;
    }
}

// A build without a terminal lists neither it nor what only the terminal
// reads; the options beside them stay.
TEST(Options, TheHelpListsOnlyTheDevicesBuilt) {
    const run::BuildHas no_terminal{.terminal = false, .manual = "manual.txt"};
    EXPECT_EQ(synopsis(no_terminal), "usage: bulls-cows [--window | --headless] [options]\n");
    const std::string help = help_text(no_terminal);
    EXPECT_TRUE(help.starts_with(synopsis(no_terminal)));
    EXPECT_NE(help.find("without one, a window.\n"), std::string::npos) << help;
    // The bare word, not just the option: explanations that mention a terminal elsewhere, such as
    // that of --mute, must lose the mention as well.
    EXPECT_EQ(help.find("terminal"), std::string::npos) << help;
    EXPECT_TRUE(help.ends_with("\nKeys, screens and file formats: manual.txt\n")) << help;
    for (const char* option : {"--terminal", "--colours"}) {
        // For --colours this is a check of its own, as its name does not contain the word searched
        // for above.
        EXPECT_EQ(help.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
    for (const char* option : {"--fullscreen", "--mute", "--english", "--headless", "--clock", "--record"}) {
        EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
}
