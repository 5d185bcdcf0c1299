#pragma once
// Scripted keys for headless runs: what a player types, with pauses, and
// points at which to dump the screen.
//
// File format, one command a line ('#' starts a comment line):
//   type TEXT      types TEXT (UTF-8; each character one code page 866 byte)
//   line TEXT      types TEXT, then Enter ("line" alone: just Enter)
//   key NAME [N]   a named key, N times: enter esc backspace tab up down left
//                  right home end pgup pgdn ins del f1..f12, or a byte 0..255
//   wait SECONDS   nothing is typed for that long (virtual time)
//   dump NAME      once the keys before it are taken, dumps the screen as NAME

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/key_queue.h"

namespace console {

struct ScriptPause {
    double seconds;
};
struct ScriptDump {
    std::string name;
};
using ScriptEvent = std::variant<Key, ScriptPause, ScriptDump>;

class KeyScript {
public:
    KeyScript& type(std::string_view utf8);
    KeyScript& line(std::string_view utf8 = {});
    KeyScript& key(Key k, int times = 1);
    KeyScript& enter() { return key(Key::character(keys::enter)); }
    KeyScript& wait(double seconds);
    KeyScript& dump(std::string name);

    const std::vector<ScriptEvent>& events() const { return events_; }

    // Parses the file format above; on a fault, says which line in `error`.
    static std::optional<KeyScript> parse(std::string_view text, std::string& error);

private:
    std::vector<ScriptEvent> events_;
};

// The key a script or option names ("enter", "f1", "left", ...).
std::optional<Key> named_key(std::string_view name);

}  // namespace console
