#include "run/options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

// The options that take a value.
bool is_valued(std::string_view name) {
    for (const std::string_view valued :
         {"--keys", "--dump", "--clock", "--scale", "--record", "--replay", "--transcript", "--colours"}) {
        if (name == valued) return true;
    }
    return false;
}

bool set_value(Options& o, std::string_view name, std::string_view value, std::string& error) {
    if (value.empty()) {
        error = "option " + std::string(name) + " needs a value";
        return false;
    }
    if (name == "--keys") {
        o.keys_file = value;
    } else if (name == "--dump") {
        o.dump_dir = value;
    } else if (name == "--record") {
        o.record_file = value;
    } else if (name == "--replay") {
        o.replay_file = value;
    } else if (name == "--transcript") {
        o.transcript_file = value;
    } else if (name == "--colours") {
        if (value != "vga" && value != "terminal") {
            error = "--colours takes vga or terminal";
            return false;
        }
        o.theme_colours = value == "terminal";
    } else if (name == "--clock") {
        const std::string text(value);
        char* end = nullptr;
        const double seconds = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !(seconds >= 0 && seconds < 86400)) {
            error = "--clock takes seconds since midnight, 0 to 86399";
            return false;
        }
        o.clock = seconds;
    } else if (name == "--scale") {
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), o.scale);
        if (ec != std::errc{} || end != value.data() + value.size() || o.scale < 1 || o.scale > 16) {
            error = "--scale takes a whole number from 1 to 16";
            return false;
        }
    }
    return true;
}

bool set_flag(Options& o, std::string_view arg) {
    if (arg == "--window") {
        o.display = Options::Display::window;
    } else if (arg == "--terminal") {
        o.display = Options::Display::terminal;
    } else if (arg == "--headless") {
        o.display = Options::Display::headless;
    } else if (arg == "--fullscreen") {
        o.fullscreen = true;
    } else if (arg == "--mute") {
        o.mute = true;
    } else if (arg == "--help" || arg == "-h") {
        o.help = true;
    } else if (arg == "--version") {
        o.version = true;
    } else {
        return false;
    }
    return true;
}

// Options that make no sense together.
bool consistent(const Options& o, std::string& error) {
    if (!o.replay_file.empty() && !o.record_file.empty()) {
        error = "--record and --replay cannot be used together";
    } else if (!o.replay_file.empty() && !o.keys_file.empty()) {
        error = "--keys and --replay cannot be used together: a replay brings its own keys";
    } else if (!o.replay_file.empty() && o.clock) {
        error = "--clock and --replay cannot be used together: a replay brings its own clock";
    } else {
        return true;
    }
    return false;
}

}  // namespace

// Values follow their option as the next argument or after '=' (--keys=FILE).
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        if (is_valued(name)) {
            std::string_view value;
            if (equals != std::string_view::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < argc) {
                value = argv[++i];
            }
            if (!set_value(o, name, value, error)) return std::nullopt;
        } else if (equals != std::string_view::npos && set_flag(o, name)) {
            error = "option " + std::string(name) + " takes no value";
            return std::nullopt;
        } else if (!set_flag(o, arg)) {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    if (!consistent(o, error)) return std::nullopt;
    return o;
}
