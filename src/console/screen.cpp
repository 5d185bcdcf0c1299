/*
 * Builds the text row by row, converting each row's 80 code page 866 bytes to UTF-8 before adding
 * its newline.
 */
#include "console/screen.h"

#include "text/cp866.h"

namespace console {

std::string to_string(const Screen& screen) {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        std::string bytes;
        for (int col = 1; col <= kColumns; ++col) bytes += static_cast<char>(screen.shown_char(row, col));
        out += text::utf8_from_cp866(bytes);
        out += '\n';
    }
    return out;
}

}  // namespace console
