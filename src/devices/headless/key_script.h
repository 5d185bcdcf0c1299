#pragma once
// Scripted keys for headless runs: what a player types, with pauses, and
// points at which to dump the screen.
//
// File format, one command a line ('#' starts a comment line), UTF-8:
//   type TEXT      types TEXT (UTF-8; each character one code page 866 byte)
//   line TEXT      types TEXT, then Enter ("line" alone: just Enter)
//   key NAME [N]   a key, N times: one of kNamedKeys below, f1..f12, or a
//                  byte 1..255
//   wait SECONDS   nothing is typed for that long (virtual time)
//   dump NAME      once the keys before it are taken, dumps the screen as NAME

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/key_queue.h"
#include "text/name_table.h"

namespace devices::platform {
class LineReader;
}

namespace devices::headless {

namespace keys = console::keys;
using console::Key;
using devices::platform::LineReader;

struct ScriptPause {
    double seconds;
    bool operator==(const ScriptPause&) const = default;
};
struct ScriptDump {
    std::string name;
    bool operator==(const ScriptDump&) const = default;
};
using ScriptEvent = std::variant<Key, ScriptPause, ScriptDump>;

// The events of a script in order, as a run takes them.
class ScriptSource {
public:
    virtual ~ScriptSource() = default;
    // The next event not yet taken; nothing once the script is used up. A
    // script read as it goes throws InputFault at a line it cannot take.
    virtual const ScriptEvent* head() = 0;
    virtual void pop() = 0;
};

// A script held whole, built by a test or parsed from text.
class KeyScript final : public ScriptSource {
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

    const ScriptEvent* head() override { return next_ < events_.size() ? &events_[next_] : nullptr; }
    void pop() override { ++next_; }

private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
};

// A script read from a file line by line as the run takes its events, so
// that it may be endless (a pipe) or long without filling memory.
class KeyScriptFile final : public ScriptSource {
public:
    explicit KeyScriptFile(std::unique_ptr<LineReader> lines);
    ~KeyScriptFile() override;

    const ScriptEvent* head() override;
    void pop() override;

private:
    // An event and how many times in a row it comes (`key NAME N`).
    struct Repeated {
        ScriptEvent event;
        int times = 1;
    };

    std::unique_ptr<LineReader> lines_;
    std::deque<Repeated> pending_;  // the events of the line being used
};

namespace scan = console::scan;

// The keys a script names by a word, in the order the README and the manual
// page list them (f1..f12 follow them there).
inline constexpr text::NameTable<Key, 14> kNamedKeys = {{
    {Key::character(keys::enter), "enter"},
    {Key::character(keys::escape), "esc"},
    {Key::character(keys::backspace), "backspace"},
    {Key::character(keys::tab), "tab"},
    {Key::extended(scan::up), "up"},
    {Key::extended(scan::down), "down"},
    {Key::extended(scan::left), "left"},
    {Key::extended(scan::right), "right"},
    {Key::extended(scan::home), "home"},
    {Key::extended(scan::end), "end"},
    {Key::extended(scan::page_up), "pgup"},
    {Key::extended(scan::page_down), "pgdn"},
    {Key::extended(scan::insert), "ins"},
    {Key::extended(scan::del), "del"},
}};

// The key a script names: a word of kNamedKeys, "f1".."f12" or a byte.
std::optional<Key> named_key(std::string_view name);

}  // namespace devices::headless
