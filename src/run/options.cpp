#include "run/options.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "text/decimal.h"
#include "text/printable.h"

namespace run {

std::optional<double> clock_of(std::string_view text) {
    const auto seconds = text::double_of(text);
    if (!seconds || !console::is_clock_of_day(*seconds)) return std::nullopt;
    return seconds;
}

namespace {

// Reads the value of an option that takes one; false, said in `error`, for
// a value it cannot take.
using ReadValue = bool (*)(Options& o, std::string_view value, std::string& error);

bool read_colours(Options& o, std::string_view value, std::string& error) {
    if (value != "vga" && value != "terminal") {
        error = "--colours takes vga or terminal";
        return false;
    }
    o.theme_colours = value == "terminal";
    o.vga_colours = value == "vga";
    return true;
}

bool read_clock(Options& o, std::string_view value, std::string& error) {
    o.clock = clock_of(value);
    if (o.clock) return true;
    error = kClockRule;
    return false;
}

bool read_scale(Options& o, std::string_view value, std::string& error) {
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), o.scale);
    if (ec == std::errc{} && end == value.data() + value.size() && o.scale >= 1 && o.scale <= 16) return true;
    error = "--scale takes a whole number from 1 to 16";
    return false;
}

// An option as the parser takes it and the help shows it. It does one of
// four things: chooses a device, sets a flag, keeps its value as given (a
// file's name) or reads its value.
struct OptionEntry {
    std::string_view name;                                  // "--keys"
    std::string_view help;                                  // its lines in the help, '\n' between them
    Options::Display device = Options::Display::automatic;  // the device it chooses
    bool Options::*flag = nullptr;                          // the flag it sets
    std::string Options::*text = nullptr;                   // where its value goes as given
    ReadValue read = nullptr;                               // what reads its value otherwise
    std::string_view value_name = {};                       // its value in the help: "FILE"
    int depth = 0;                                          // 1: under the device above it in the help
    std::string_view alias = {};                            // "-h"; the help adds "(also -h)"
    std::string_view terminal_help = {};                    // the end of its help where there is a terminal
};

constexpr bool takes_value(const OptionEntry& e) { return e.text != nullptr || e.read != nullptr; }

// Every option, in the order the help lists them: the parser reads this
// table and the help is written from it.
constexpr OptionEntry kOptions[] = {
    {.name = "--window",
     .help = "play in a window (Alt+Enter toggles full screen)\n"
             "Print Screen or Ctrl+Alt+S saves a screenshot (PNG)",
     .device = Options::Display::window},
    {.name = "--scale",
     .help = "window scale (default: the largest that fits)",
     .read = read_scale,
     .value_name = "N",
     .depth = 1},
    {.name = "--fullscreen", .help = "start the window full-screen", .flag = &Options::fullscreen, .depth = 1},
    {.name = "--terminal", .help = "play in this terminal", .device = Options::Display::terminal},
    {.name = "--colours",
     .help = "the game's own colours (vga, the default where the\n"
             "terminal has 256 or 24-bit colours) or the theme's 16",
     .read = read_colours,
     .value_name = "vga|terminal",
     .depth = 1},
    {.name = "--mute", .help = "no sound", .flag = &Options::mute, .terminal_help = " (in a terminal, no bell either)"},
    {.name = "--english",
     .help = "an English reading aid beside the unchanged screen: in\n"
             "the window a strip below or beside it, headless a section\n"
             "of each text dump",
     .flag = &Options::english,
     .terminal_help = "; in the terminal the lines below it"},
    {.name = "--headless",
     .help = "play without showing anything, keys from a script:",
     .device = Options::Display::headless},
    {.name = "--keys",
     .help = "the key script ('-': standard input)",
     .text = &Options::keys_file,
     .value_name = "FILE",
     .depth = 1},
    {.name = "--dump",
     .help = "write the screens (text, colours, PNG) and tones into DIR",
     .text = &Options::dump_dir,
     .value_name = "DIR",
     .depth = 1},
    {.name = "--clock",
     .help = "the clock of the day at start (seconds since midnight)",
     .read = read_clock,
     .value_name = "SECONDS",
     .depth = 1},
    {.name = "--record",
     .help = "write the keys and clock readings of the run into FILE",
     .text = &Options::record_file,
     .value_name = "FILE"},
    {.name = "--replay",
     .help = "play a recorded run back, on any of the devices above",
     .text = &Options::replay_file,
     .value_name = "FILE"},
    {.name = "--transcript",
     .help = "write every text shown and every line typed into FILE\n"
             "as UTF-8 lines ('-': standard error), for screen readers",
     .text = &Options::transcript_file,
     .value_name = "FILE"},
    {.name = "--help", .help = "show this help", .flag = &Options::help, .alias = "-h"},
    {.name = "--version", .help = "show the version", .flag = &Options::version, .alias = "-V"},
};

// Each option does one thing, and shows a value in the help just when it takes one.
constexpr bool one_action_each() {
    for (const OptionEntry& e : kOptions) {
        const int actions =
            (e.device != Options::Display::automatic) + (e.flag != nullptr) + (e.text != nullptr) + (e.read != nullptr);
        if (actions != 1 || takes_value(e) == e.value_name.empty()) return false;
    }
    return true;
}
static_assert(one_action_each());

const OptionEntry* option_named(std::string_view name) {
    for (const OptionEntry& e : kOptions) {
        if (e.name == name || (!e.alias.empty() && e.alias == name)) return &e;
    }
    return nullptr;
}

// The option that chooses `display`, a device (not the automatic choice).
std::string option_of(Options::Display display) {
    if (display == Options::Display::automatic) std::abort();  // no option chooses it
    for (const OptionEntry& e : kOptions) {
        if (e.device == display) return std::string(e.name);
    }
    std::abort();  // every device has its option
}

// The game plays on one device: a second device option is refused.
bool set_device(Options& o, Options::Display display, std::string& error) {
    if (o.display != Options::Display::automatic && o.display != display) {
        error = option_of(o.display) + " and " + option_of(display) +
                " cannot be used together: the game plays on one device";
        return false;
    }
    o.display = display;
    return true;
}

bool set_value(Options& o, const OptionEntry& option, std::string_view value, std::string& error) {
    if (value.empty()) {
        error = "option " + std::string(option.name) + " needs a value";
        return false;
    }
    if (option.read) return option.read(o, value, error);
    o.*option.text = value;
    return true;
}

// An option without a value: a device or a flag.
bool set_option(Options& o, const OptionEntry& option, std::string& error) {
    if (!option.flag) return set_device(o, option.device, error);
    o.*option.flag = true;
    return true;
}

// Which options of kOptions a command line gave.
using Given = std::array<bool, std::size(kOptions)>;

// The first option given of those indented under `device` in the help
// (those only that device reads), if any.
std::optional<std::string_view> first_given_under(Options::Display device, const Given& given) {
    Options::Display under = Options::Display::automatic;
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        const OptionEntry& e = kOptions[i];
        if (e.device != Options::Display::automatic) under = e.device;
        if (e.depth == 1 && under == device && given[i]) return e.name;
    }
    return std::nullopt;
}

// Options that make no sense together, or not on the device chosen. The
// headless device's options need it named; the window's and the
// terminal's also do without a device named (either may be the choice).
bool consistent(const Options& o, const Given& given, std::string& error) {
    using Display = Options::Display;
    if (!o.replay_file.empty() && !o.record_file.empty()) {
        error = "--record and --replay cannot be used together";
    } else if (!o.replay_file.empty() && !o.keys_file.empty()) {
        error = "--keys and --replay cannot be used together: a replay brings its own keys";
    } else if (!o.replay_file.empty() && o.clock) {
        error = "--clock and --replay cannot be used together: a replay brings its own clock";
    } else if (const auto headless_option = first_given_under(Display::headless, given);
               headless_option && o.display != Display::headless) {
        error = std::string(*headless_option) + " works only with --headless";
    } else {
        for (const auto& [device, place] :
             {std::pair{Display::window, "the window"}, {Display::terminal, "the terminal"}}) {
            const auto option = first_given_under(device, given);
            if (option && o.display != device && o.display != Display::automatic) {
                error = std::string(*option) + " works only in " + place + ", not with " + option_of(o.display);
                return false;
            }
        }
        return true;
    }
    return false;
}

// ---- the help ---------------------------------------------------------------------

// The options of kOptions in the order the help lists them, less those of a
// device the build lacks and those under it.
std::vector<const OptionEntry*> options_built(const BuildHas& build) {
    std::vector<const OptionEntry*> built;
    bool has = true;
    for (const OptionEntry& e : kOptions) {
        if (e.device != Options::Display::automatic) {
            has = e.device != Options::Display::terminal || build.terminal;
        } else if (e.depth == 0) {
            has = true;
        }
        if (has) built.push_back(&e);
    }
    return built;
}

constexpr std::string_view kAbout = "Bulls and cows (Быки и коровы): a 1998 DOS number-guessing game in Russian.\n\n";
// Which device a run without a device option takes.
constexpr std::string_view kDefaultDevice =
    "One device at a time; without one, a window when there is a display, else\n"
    "this terminal.\n\n";
constexpr std::string_view kDefaultDeviceWithoutTerminal = "One device at a time; without one, a window.\n\n";
constexpr std::string_view kSeeAlso = "\nKeys, screens and file formats: ";
constexpr std::size_t kHelpColumn = 22;  // where the options' explanations begin

// An option's lines in the help: its name and value, indented under its
// device, then its explanation from kHelpColumn (on a line of its own
// after a head too wide for the column), ending with what it does in the
// terminal where the build has one.
std::string help_of(const OptionEntry& e, const BuildHas& build) {
    std::string lines(2 + 2 * static_cast<std::size_t>(e.depth), ' ');
    lines.append(e.name);
    if (!e.value_name.empty()) lines.append(" ").append(e.value_name);
    if (lines.size() + 2 > kHelpColumn)
        lines.append("\n").append(kHelpColumn, ' ');
    else
        lines.append(kHelpColumn - lines.size(), ' ');
    std::string help(e.help);
    if (build.terminal) help.append(e.terminal_help);
    for (const char c : help) {
        if (c == '\n')
            lines.append("\n").append(kHelpColumn, ' ');
        else
            lines.push_back(c);
    }
    if (!e.alias.empty()) lines.append(" (also ").append(e.alias).append(")");
    return lines.append("\n");
}

}  // namespace

std::string synopsis(const BuildHas& build) {
    std::string line = "usage: bulls-cows [";
    const char* between = "";
    for (const OptionEntry* e : options_built(build)) {
        if (e->device == Options::Display::automatic) continue;
        line.append(between).append(e->name);
        between = " | ";
    }
    return line.append("] [options]\n");
}

std::string help_text(const BuildHas& build) {
    std::string text = synopsis(build);
    text.append(kAbout).append(build.terminal ? kDefaultDevice : kDefaultDeviceWithoutTerminal);
    for (const OptionEntry* e : options_built(build)) text.append(help_of(*e, build));
    if (!build.manual.empty()) text.append(kSeeAlso).append(build.manual).append("\n");
    return text;
}

// Values follow their option as the next argument or after '=' (--keys=FILE).
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
    Options o;
    Given given{};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const OptionEntry* option = option_named(arg.substr(0, equals));
        if (!option) {
            error = "unknown option " + text::shortened(arg);
            return std::nullopt;
        }
        // A value given twice would leave one of them unused: refused. A flag or a device twice means it once.
        bool& seen = given[static_cast<std::size_t>(option - std::begin(kOptions))];
        if (seen && takes_value(*option)) {
            error = std::string(option->name) + " is given twice: it takes one value";
            return std::nullopt;
        }
        seen = true;
        if (takes_value(*option)) {
            std::string_view value;
            if (equals != std::string_view::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < argc) {
                value = argv[++i];
            }
            if (!set_value(o, *option, value, error)) return std::nullopt;
        } else if (equals != std::string_view::npos) {
            error = "option " + std::string(option->name) + " takes no value";
            return std::nullopt;
        } else if (!set_option(o, *option, error)) {
            return std::nullopt;
        }
    }
    if (!consistent(o, given, error)) return std::nullopt;
    return o;
}

std::optional<std::string> pointless_run(const Options& o) {
    const bool plays = !o.keys_file.empty() || !o.replay_file.empty();
    const bool shows = !o.dump_dir.empty() || !o.record_file.empty() || !o.transcript_file.empty();
    if (o.display != Options::Display::headless || plays || shows) return std::nullopt;
    return "--headless needs --keys or --replay to play, or --dump, --record or --transcript to show the run: "
           "alone it shows nothing";
}

}  // namespace run
