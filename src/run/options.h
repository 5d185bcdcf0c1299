#pragma once
// Command-line options of bulls-cows.

#include <optional>
#include <string>
#include <string_view>

#include "console/device.h"

namespace run {

struct Options {
    enum class Display { automatic, window, terminal, headless };
    Display display = Display::automatic;
    std::string keys_file;        // --keys: the headless key script; "-" is standard input
    std::string dump_dir;         // --dump: where the headless run writes its screens
    std::optional<double> clock;  // --clock: the headless clock of the day at start
    int scale = 0;                // --scale: window scale; 0 = the largest that fits
    bool fullscreen = false;
    bool mute = false;
    bool english = false;         // --english: the reading aid beside the game's screen
    bool theme_colours = false;   // --colours terminal: the terminal theme's colours
    bool colours_given = false;   // --colours at all (it applies to the terminal only)
    std::string record_file;      // --record: where the run's keys and clock readings go
    std::string replay_file;      // --replay: a recorded run to play back
    std::string transcript_file;  // --transcript: the text of the run; "-" is standard error
    bool help = false;
    bool version = false;
};

// Seconds since midnight as --clock (and the page's ?clock=) reads them: a
// decimal number that is a clock of the day (console::is_clock_of_day);
// nothing for any other text.
std::optional<double> clock_of(std::string_view text);
inline constexpr std::string_view kClockRule = "--clock takes seconds since midnight, 0 to 86400";
static_assert(kClockRule.ends_with(console::kClockOfDayRange));

// Parses argv; on a fault returns nothing and says why in `error` (one line).
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

// Why the run the options ask for would be pointless, if it would: a
// headless one with nothing to play (no --keys, no --replay) and nothing to
// show (no --dump, --record or --transcript) always ends with 0, unseen.
std::optional<std::string> pointless_run(const Options& o);

// The help text, and its first line: the usage.
inline constexpr std::string_view kUsage =
    "usage: bulls-cows [--window | --terminal | --headless] [options]\n"
    "Bulls and cows (Быки и коровы): a 1998 DOS number-guessing game in Russian.\n"
    "\n"
    "One device at a time; without one, a window when there is a display, else\n"
    "this terminal.\n"
    "\n"
    "  --window            play in a window (Alt+Enter toggles full screen)\n"
    "                      Print Screen or Ctrl+Alt+S saves a screenshot (PNG)\n"
    "    --scale N         window scale (default: the largest that fits)\n"
    "    --fullscreen      start the window full-screen\n"
    "  --terminal          play in this terminal\n"
    "    --colours vga|terminal\n"
    "                      the game's own colours (vga, the default where the\n"
    "                      terminal has 256 or 24-bit colours) or the theme's 16\n"
    "  --mute              no sound (in a terminal, no bell either)\n"
    "  --english           an English reading aid beside the unchanged screen: in\n"
    "                      the window a strip below it, in the terminal the lines\n"
    "                      below the 25th, headless a section of each text dump\n"
    "  --headless          play without showing anything, keys from a script:\n"
    "    --keys FILE       the key script ('-': standard input)\n"
    "    --dump DIR        write the screens (text, colours, PNG) and tones into DIR\n"
    "    --clock SECONDS   the clock of the day at start (seconds since midnight)\n"
    "  --record FILE       write the keys and clock readings of the run into FILE\n"
    "  --replay FILE       play a recorded run back, on any of the devices above\n"
    "  --transcript FILE   write every text shown and every line typed into FILE\n"
    "                      as UTF-8 lines ('-': standard error), for screen readers\n"
    "  --help              show this help (also -h)\n"
    "  --version           show the version (also -V)\n"
    "\n"
    "Keys, screens and file formats: man 6 bulls-cows\n";
inline constexpr std::string_view kSynopsis = kUsage.substr(0, kUsage.find('\n') + 1);

}  // namespace run
