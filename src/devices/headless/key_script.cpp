#include "devices/headless/key_script.h"

#include <array>
#include <utility>

#include "console/cp866.h"
#include "console/text_file.h"

namespace console {

namespace {

constexpr std::array<std::pair<std::string_view, Key>, 14> kNamedKeys = {{
    {"enter", Key::character(keys::enter)},
    {"esc", Key::character(keys::escape)},
    {"backspace", Key::character(keys::backspace)},
    {"tab", Key::character(keys::tab)},
    {"up", Key::extended(scan::up)},
    {"down", Key::extended(scan::down)},
    {"left", Key::extended(scan::left)},
    {"right", Key::extended(scan::right)},
    {"home", Key::extended(scan::home)},
    {"end", Key::extended(scan::end)},
    {"pgup", Key::extended(scan::page_up)},
    {"pgdn", Key::extended(scan::page_down)},
    {"ins", Key::extended(scan::insert)},
    {"del", Key::extended(scan::del)},
}};

}  // namespace

std::optional<Key> named_key(std::string_view name) {
    for (const auto& [n, k] : kNamedKeys) {
        if (n == name) return k;
    }
    if (name.size() >= 2 && name[0] == 'f') {
        const auto n = number_of<int>(name.substr(1));
        if (n && *n >= 1 && *n <= 10) return Key::extended(static_cast<std::uint8_t>(scan::f1 + *n - 1));
        if (n && (*n == 11 || *n == 12)) return Key::extended(*n == 11 ? scan::f11 : scan::f12);
        return std::nullopt;
    }
    const auto byte = number_of<int>(name);
    if (byte && *byte >= 1 && *byte <= 255) return Key::character(static_cast<std::uint8_t>(*byte));
    return std::nullopt;
}

KeyScript& KeyScript::type(std::string_view utf8) {
    for (const char b : cp866_from_utf8(utf8)) events_.emplace_back(Key::character(static_cast<std::uint8_t>(b)));
    return *this;
}

KeyScript& KeyScript::line(std::string_view utf8) { return type(utf8).enter(); }

KeyScript& KeyScript::key(Key k, int times) {
    for (int i = 0; i < times; ++i) events_.emplace_back(k);
    return *this;
}

KeyScript& KeyScript::wait(double seconds) {
    events_.emplace_back(ScriptPause{seconds});
    return *this;
}

KeyScript& KeyScript::dump(std::string name) {
    events_.emplace_back(ScriptDump{std::move(name)});
    return *this;
}

std::optional<KeyScript> KeyScript::parse(std::string_view text, std::string& error) {
    KeyScript script;
    int line_number = 0;
    while (!text.empty()) {
        std::string_view line = take_line(text);
        ++line_number;
        if (line.find_first_not_of(' ') == std::string_view::npos || line.front() == '#') continue;
        const auto space = line.find(' ');
        const std::string_view command = line.substr(0, space);
        const std::string_view arg = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line_number) + ": " + why;
            return std::nullopt;
        };
        if (command == "type") {
            script.type(arg);
        } else if (command == "line") {
            script.line(arg);
        } else if (command == "key") {
            const auto name_end = arg.find(' ');
            const auto k = named_key(arg.substr(0, name_end));
            if (!k) return fail("unknown key '" + std::string(arg.substr(0, name_end)) + "'");
            int times = 1;
            if (name_end != std::string_view::npos) {
                const auto n = number_of<int>(arg.substr(name_end + 1));
                if (!n || *n < 1 || *n > 100000) return fail("bad repeat count");
                times = *n;
            }
            script.key(*k, times);
        } else if (command == "wait") {
            const auto seconds = number_of<double>(arg);
            if (!seconds || !(*seconds >= 0 && *seconds <= 86400)) return fail("bad number of seconds");
            script.wait(*seconds);
        } else if (command == "dump") {
            if (arg.empty() || arg.find_first_of("/\\") != std::string_view::npos || arg.front() == '.') {
                return fail("a dump needs a plain file name");
            }
            script.dump(std::string(arg));
        } else {
            return fail("unknown command '" + std::string(command) + "'");
        }
    }
    return script;
}

}  // namespace console
