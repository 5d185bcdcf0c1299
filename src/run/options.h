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
    bool vga_colours = false;     // --colours vga: the game's own colours, asked for by name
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

// What a build has beside the window and headless, which every build has:
// the usage and the help list the options of the devices it has, and say
// where its manual is.
struct BuildHas {
    bool terminal = true;
    std::string_view manual;  // how to open it (the build says: BC_MANUAL)
};

// The help text, written from the parser's own table of options, and its
// first line, the usage.
std::string help_text(const BuildHas& build = {});
std::string synopsis(const BuildHas& build = {});

}  // namespace run
