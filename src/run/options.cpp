#include "run/options.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "console/decimal.h"
#include "console/name_table.h"
#include "console/printable.h"

namespace run {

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
        o.colours_given = true;
    } else if (name == "--clock") {
        o.clock = clock_of(value);
        if (!o.clock) {
            error = kClockRule;
            return false;
        }
    } else if (name == "--scale") {
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), o.scale);
        if (ec != std::errc{} || end != value.data() + value.size() || o.scale < 1 || o.scale > 16) {
            error = "--scale takes a whole number from 1 to 16";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<double> clock_of(std::string_view text) {
    const auto seconds = console::double_of(text);
    if (!seconds || !console::is_clock_of_day(*seconds)) return std::nullopt;
    return seconds;
}

namespace {

constexpr console::NameTable<Options::Display, 3> kDeviceOptions = {{
    {Options::Display::window, "--window"},
    {Options::Display::terminal, "--terminal"},
    {Options::Display::headless, "--headless"},
}};

std::string option_of(Options::Display display) { return std::string(console::name_of(kDeviceOptions, display)); }

std::optional<Options::Display> device_named(std::string_view arg) { return console::value_named(kDeviceOptions, arg); }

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

bool set_flag(Options& o, std::string_view arg) {
    if (arg == "--fullscreen") {
        o.fullscreen = true;
    } else if (arg == "--mute") {
        o.mute = true;
    } else if (arg == "--english") {
        o.english = true;
    } else if (arg == "--help" || arg == "-h") {
        o.help = true;
    } else if (arg == "--version" || arg == "-V") {
        o.version = true;
    } else {
        return false;
    }
    return true;
}

// The first option given of those only the headless device reads, if any.
std::optional<std::string_view> headless_only_given(const Options& o) {
    if (!o.keys_file.empty()) return "--keys";
    if (!o.dump_dir.empty()) return "--dump";
    if (o.clock) return "--clock";
    return std::nullopt;
}

// The first option given of those only the window reads, if any.
std::optional<std::string_view> window_only_given(const Options& o) {
    if (o.scale != 0) return "--scale";
    if (o.fullscreen) return "--fullscreen";
    return std::nullopt;
}

// Options that make no sense together, or not on the device chosen.
bool consistent(const Options& o, std::string& error) {
    if (!o.replay_file.empty() && !o.record_file.empty()) {
        error = "--record and --replay cannot be used together";
    } else if (!o.replay_file.empty() && !o.keys_file.empty()) {
        error = "--keys and --replay cannot be used together: a replay brings its own keys";
    } else if (!o.replay_file.empty() && o.clock) {
        error = "--clock and --replay cannot be used together: a replay brings its own clock";
    } else if (const auto headless_option = headless_only_given(o);
               headless_option && o.display != Options::Display::headless) {
        error = std::string(*headless_option) + " works only with --headless";
    } else if (const auto window_option = window_only_given(o);
               window_option && o.display != Options::Display::window && o.display != Options::Display::automatic) {
        error = std::string(*window_option) + " works only in the window, not with " + option_of(o.display);
    } else if (o.colours_given && o.display != Options::Display::terminal && o.display != Options::Display::automatic) {
        error = "--colours works only in the terminal, not with " + option_of(o.display);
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
        } else if (equals != std::string_view::npos && (device_named(name) || set_flag(o, name))) {
            error = "option " + std::string(name) + " takes no value";
            return std::nullopt;
        } else if (const auto device = device_named(arg)) {
            if (!set_device(o, *device, error)) return std::nullopt;
        } else if (!set_flag(o, arg)) {
            error = "unknown option " + console::shortened(arg);
            return std::nullopt;
        }
    }
    if (!consistent(o, error)) return std::nullopt;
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
