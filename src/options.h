#pragma once
// Command-line options of bulls-cows.

#include <optional>
#include <string>

struct Options {
    enum class Display { automatic, window, terminal, headless };
    Display display = Display::automatic;
    std::string keys_file;   // --keys: the headless key script
    std::string dump_dir;    // --dump: where the headless run writes its screens
    std::optional<double> clock;  // --clock: the headless clock of the day at start
    int scale = 0;           // --scale: window scale; 0 = the largest that fits
    bool fullscreen = false;
    bool mute = false;
    std::string record_file;      // --record: where the run's keys and clock readings go
    std::string replay_file;      // --replay: a recorded run to play back
    std::string transcript_file;  // --transcript: the text of the run; "-" is standard error
    bool help = false;
    bool version = false;
};

// Parses argv; on a fault returns nothing and says why in `error` (one line).
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

extern const char* const kUsage;
