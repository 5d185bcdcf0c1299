/*
 * Busy-polls the console until a key arrives, and writes one line of text at a given cell.
 */
#include "screens/lines.h"

namespace screens {

void wait_for_key(console::Console& con) {
    con.expect_any_key();
    while (con.poll_key().empty()) {
    }
}

void print_line_at(console::Console& con, int row, int col, std::string_view text) {
    con.set_cursor(row, col);
    con.print_text(text);
    con.end_line();
}

}  // namespace screens
