#pragma once
// Dumps of what the console shows: the 80x25 grid as UTF-8 text, each
// cell's colour, and the picture as a PNG in the standard colours.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace devices::headless {

using console::Screen;

// The files of a dump NAME: NAME.txt (the text, and the English when asked),
// NAME.colours.txt and NAME.png, in that order.
inline constexpr std::array<std::string_view, 3> kDumpSuffixes = {".txt", ".colours.txt", ".png"};
inline constexpr std::string_view kTextSuffix = kDumpSuffixes[0];
inline constexpr std::string_view kColourSuffix = kDumpSuffixes[1];
inline constexpr std::string_view kPictureSuffix = kDumpSuffixes[2];
// The longest of them, which bounds a dump name's length.
inline constexpr std::string_view kLongestDumpSuffix = kColourSuffix;

// What `--dump DIR` writes at the end of a run: the last screen as the dump
// of this name, and the tones of the run in the tone log.
inline constexpr std::string_view kLastScreenName = "screen";
inline constexpr std::string_view kToneLogName = "tones.txt";

// 25 lines of 80 characters, each line ending in '\n': the screen as text
// (console::to_string), each cell's shown_char.
std::string text_dump(const Screen& screen);

// The reading aid's section of a text dump: a heading line, then the
// English of what the screen shows, one line each (UTF-8).
inline constexpr std::string_view kEnglishHeading = "-- English --\n";
std::string english_dump(const Screen& screen);

// 25 lines of 80 hexadecimal digits: the foreground colour of each cell;
// '.' on the graphics screen where nothing was written.
std::string colour_dump(const Screen& screen);

// The picture as the bytes of a PNG; nothing when there is no memory for it.
std::optional<std::string> png_dump(const Screen& screen);

}  // namespace devices::headless
