#pragma once
// Recording and replaying a run. Given the keys at the moments it took them
// and the clock readings it made, the game plays the same way every time:
// the same secret, the same computer guesses, the same screens and ending.
// Two device decorators do it: RecordingDevice (run/recorder.h) writes what
// the device it wraps delivered; ReplayDevice (run/replayer.h) gives it
// back, and leaves showing, pausing and sounding to the device it wraps, so
// a run recorded on one device replays on any other. Reading a recording:
// run/replay_reader.h.
//
// The point of the run is the number of times the console has asked the
// device for keys so far (its pump_keys calls, which follow the game's own
// polling and so are the same on every replay of it).
//
// The recording's file format, in one place: its first line and the words
// and fields of each item. The reader parses by this table, the recorder
// writes its lines and its comment lines by it, and a test holds the
// README's table and the manual page to it.
//
// UTF-8 text, one item a line; '#' starts a comment line. Items come in the
// order they happened, POINT never goes down (nor above 100000000), and the
// last item is `stop` or `end`. Numbers are decimal; SECONDS (a clock of the
// day, console::is_clock_of_day) is written in the shortest form that reads
// back as the same double. Every line ends in a newline: a last line without
// one was cut short.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "text/name_table.h"

namespace run {

inline constexpr std::string_view kReplayHeader = "bulls-cows replay 1";

// The items a line may hold, one for each word that begins it.
enum class ReplayWord { key, ext, clock, stop, end };

struct ReplayForm {
    ReplayWord word;
    std::string_view name;                   // the line's first word
    std::array<std::string_view, 3> fields;  // the words after it; one in brackets may be left out

    // How many fields the line holds at most and at least.
    constexpr std::size_t most() const {
        std::size_t count = 0;
        for (const auto field : fields) count += !field.empty();
        return count;
    }
    constexpr std::size_t least() const {
        std::size_t count = 0;
        for (const auto field : fields) count += !field.empty() && !field.starts_with('[');
        return count;
    }
    // The item's words, as the manual and README show them: "key POINT BYTE".
    std::string form() const {
        std::string text(name);
        for (std::size_t i = 0; i < most(); ++i) text.append(" ").append(fields[i]);
        return text;
    }
};

inline constexpr std::array<ReplayForm, 5> kReplayForms = {{
    // A key with a character (a code page 866 byte, 1..255) arrived in keys call POINT.
    {ReplayWord::key, "key", {"POINT", "BYTE"}},
    // A key without a character (its scan code, 0..255) arrived in keys call POINT.
    {ReplayWord::ext, "ext", {"POINT", "SCAN"}},
    // The clock read SECONDS since midnight, TIMES readings in a row (1 when
    // left out), after POINT keys calls.
    {ReplayWord::clock, "clock", {"POINT", "SECONDS", "[TIMES]"}},
    // The device ended the run (window closed, quit signal, key script used
    // up) in its CALL (kCallNames) after POINT keys calls, with exit STATUS.
    {ReplayWord::stop, "stop", {"POINT", "CALL", "STATUS"}},
    // The game ended itself (farewell or error report) after POINT keys calls with STATUS.
    {ReplayWord::end, "end", {"POINT", "STATUS"}},
}};

constexpr const ReplayForm& form_of(ReplayWord word) { return kReplayForms[static_cast<std::size_t>(word)]; }

// The form whose line begins with `name`, or none.
constexpr const ReplayForm* form_named(std::string_view name) {
    for (const ReplayForm& form : kReplayForms) {
        if (form.name == name) return &form;
    }
    return nullptr;
}

constexpr bool forms_in_order() {
    for (std::size_t i = 0; i < kReplayForms.size(); ++i) {
        if (static_cast<std::size_t>(kReplayForms[i].word) != i) return false;
    }
    return true;
}
static_assert(forms_in_order(), "kReplayForms stands in the order of ReplayWord");

// The device calls at which a device may end the run: a stop's CALL.
enum class DeviceCall { keys, pause, clock, drain, present };

inline constexpr text::NameTable<DeviceCall, 5> kCallNames = {{
    {DeviceCall::keys, "keys"},
    {DeviceCall::pause, "pause"},
    {DeviceCall::clock, "clock"},
    {DeviceCall::drain, "drain"},
    {DeviceCall::present, "present"},
}};

constexpr std::string_view name_of(DeviceCall call) { return text::name_of(kCallNames, call); }

}  // namespace run
