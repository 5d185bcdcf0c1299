/*
 * Turns the command line into an Options value in one pass from left to right, and holds the usage
 * text that main prints for --help and after a parse error. Parsing stops at the first fault,
 * leaving one line in `error` and returning nothing, so a caller never sees half-filled options.
 * When an option is repeated the later one wins, as with --window --terminal, which selects the
 * terminal.
 */
#include "options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

// Kept by hand apart from the parser's chain of comparisons, so a new option has to be added in
// both places.
const char* const kUsage =
    "usage: bulls-cows [--window | --terminal | --headless] [options]\n"
    "  --window          play in a window\n"
    "  --terminal        play in this terminal\n"
    "  --scale N         window scale (default: the largest that fits)\n"
    "  --fullscreen      start the window full-screen (Alt+Enter toggles)\n"
    "  --mute            no sound\n"
    "  --headless        play without showing anything, keys from a script:\n"
    "    --keys FILE     the key script\n"
    "    --dump DIR      write the screens (text, colours, PNG) and tones into DIR\n"
    "    --clock SECONDS the clock of the day at start (seconds since midnight)\n"
    "  --help            show this help\n"
    "  --version         show the version\n";

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves the loop's own `i` onto the value, so that the loop's increment then steps past
        // it: for --keys at index 1 it returns argv[2] and the loop goes on at 3.
        const auto value = [&]() -> const char* {
            if (i + 1 >= argc) return nullptr;
            return argv[++i];
        };
        const auto missing = [&] {
            error = "option " + std::string(arg) + " needs a value";
            return std::nullopt;
        };
        if (arg == "--window") {
            o.display = Options::Display::window;
        } else if (arg == "--terminal") {
            o.display = Options::Display::terminal;
        } else if (arg == "--headless") {
            o.display = Options::Display::headless;
        } else if (arg == "--keys") {
            const char* v = value();
            if (!v) return missing();
            o.keys_file = v;
        } else if (arg == "--dump") {
            const char* v = value();
            if (!v) return missing();
            o.dump_dir = v;
        } else if (arg == "--clock") {
            const char* v = value();
            if (!v) return missing();
            char* end = nullptr;
            const double seconds = std::strtod(v, &end);
            // The range test is negated as a whole so that NaN, which fails every comparison, is
            // refused too. Trailing text as in "12x" is refused, while 86399.5 passes.
            if (*end != '\0' || !(seconds >= 0 && seconds < 86400)) {
                error = "--clock takes seconds since midnight, 0 to 86399";
                return std::nullopt;
            }
            o.clock = seconds;
        } else if (arg == "--scale") {
            const char* v = value();
            if (!v) return missing();
            const std::string_view s(v);
            // The number must fill the whole argument: "3x" parses as 3 but stops before the end,
            // so it is refused. 0 is refused as well, being the default that stands for no chosen
            // scale.
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), o.scale);
            if (ec != std::errc{} || end != s.data() + s.size() || o.scale < 1 || o.scale > 16) {
                error = "--scale takes a whole number from 1 to 16";
                return std::nullopt;
            }
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    return o;
}
