#pragma once
// Dumps of what the console shows: the 80x25 grid as UTF-8 text, each
// cell's colour, and the picture as a PNG in the standard colours.

#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace devices::headless {

using console::Screen;

// 25 lines of 80 characters, each line ending in '\n'. On the graphics
// screen a cell shows the character last written into it (a blank where
// nothing was written).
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
