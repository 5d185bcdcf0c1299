#include "devices/headless/dumps.h"

#include <vector>

#include "aid/reading_aid.h"
#include "console/cp866.h"
#include "console/render.h"
#include "devices/platform/png_writer.h"

namespace devices::headless {

using console::utf8_from_cp866;

using console::Screen;
using console::Mode;
using console::kRows;
using console::kColumns;
using console::kWidth;
using console::render;
using console::frame_height;
using console::GraphicsCell;

std::string text_dump(const Screen& s) {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        std::string bytes;
        for (int col = 1; col <= kColumns; ++col) {
            const std::uint8_t ch = s.mode == Mode::graphics ? s.cell(row, col).ch : s.text_cell(row, col).ch;
            bytes += static_cast<char>(ch == 0 ? ' ' : ch);
        }
        out += utf8_from_cp866(bytes);
        out += '\n';
    }
    return out;
}

std::string english_dump(const Screen& s) {
    return std::string(kEnglishHeading) + aid::plain_text(aid::read_screen(s).lines);
}

std::string colour_dump(const Screen& s) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            if (s.mode == Mode::graphics) {
                const GraphicsCell& c = s.cell(row, col);
                out += c.ch == 0 ? '.' : kHex[c.fg & 15];
            } else {
                out += kHex[s.text_cell(row, col).fg & 15];
            }
        }
        out += '\n';
    }
    return out;
}

std::optional<std::string> png_dump(const Screen& s) {
    const int height = frame_height(s);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * height);
    render(s, pixels);
    return devices::platform::png_bytes(pixels, kWidth, height);
}

}  // namespace devices::headless
