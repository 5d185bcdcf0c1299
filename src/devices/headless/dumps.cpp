/*
 * Turns a screen into the strings of a dump and writes no file itself: HeadlessDevice::dump joins
 * them and puts them on disk.
 */
#include "devices/headless/dumps.h"

#include <vector>

#include "aid/reading_aid.h"
#include "console/render.h"
#include "devices/platform/png_writer.h"

namespace devices::headless {

using console::Screen;
using console::Mode;
using console::kRows;
using console::kColumns;
using console::kWidth;
using console::render;
using console::frame_height;

std::string text_dump(const Screen& s) { return console::to_string(s); }

std::string english_dump(const Screen& s) {
    return std::string(kEnglishHeading) + aid::plain_text(aid::read_screen(s).lines);
}

std::string colour_dump(const Screen& s) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            // Character 0 counts as unwritten on the graphics screen alone; in another mode such a
            // cell still gives its colour digit.
            const bool unwritten = s.mode == Mode::graphics && s.cell(row, col).ch == 0;
            // The mask keeps the index inside the sixteen digits: 14 gives 'e', 17 would give '1'.
            out += unwritten ? '.' : kHex[s.shown_fg(row, col) & 15];
        }
        out += '\n';
    }
    return out;
}

std::optional<std::string> png_dump(const Screen& s) {
    const int height = frame_height(s);
    // Sized from the same height that png_bytes gets, so buffer and picture agree.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * height);
    render(s, pixels);
    return devices::platform::png_bytes(pixels, kWidth, height);
}

}  // namespace devices::headless
