#pragma once
// The recording's file format, in one place: its first line and the form of
// each item. The recorder writes its comment lines from it, the reader takes
// its first line from it, and a test holds the README's table and the manual
// page to it.
//
// UTF-8 text, one item a line; '#' starts a comment line. Items come in the
// order they happened, POINT never goes down (nor above 100000000), and the
// last item is `stop` or `end`. Numbers are decimal; SECONDS (a clock of the
// day, console::is_clock_of_day) is written in the shortest form that reads
// back as the same double. Every line ends in a newline: a last line without
// one was cut short.

#include <array>
#include <string_view>

namespace run {

inline constexpr std::string_view kReplayHeader = "bulls-cows replay 1";

struct ReplayForm {
    std::string_view form;     // the item's words, as the manual and README show them
    std::string_view meaning;  // what it says
};

inline constexpr std::array<ReplayForm, 5> kReplayForms = {{
    {"key POINT BYTE", "a key with a character (a code page 866 byte, 1..255) arrived in keys call POINT"},
    {"ext POINT SCAN", "a key without a character (its scan code, 0..255) arrived in keys call POINT"},
    {"clock POINT SECONDS [TIMES]",
     "the clock read SECONDS since midnight, TIMES readings in a row (1 when left out), after POINT keys calls"},
    {"stop POINT CALL STATUS",
     "the device ended the run (window closed, quit signal, key script used up) in its CALL (keys, pause, "
     "clock, drain, present) after POINT keys calls, with exit STATUS"},
    {"end POINT STATUS", "the game ended itself (farewell or error report) after POINT keys calls with STATUS"},
}};

}  // namespace run
