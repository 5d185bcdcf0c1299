// A typed line's first item, as text and as a number, against a second
// reading: the text by a scan of its own, the number's value by exact
// arithmetic, rounded once to the nearest float.

#include <cmath>
#include <cstdio>
#include <string_view>

#include "checks.h"
#include "console/line_items.h"
#include "exact_decimal.h"

namespace fuzz {

namespace {

// Leading blanks skipped; a quoted item runs to the closing quote (quotes
// left out, the rest dropped), any other item to the first comma.
std::string expected_text_item(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    const bool quoted = i < line.size() && line[i] == '"';
    if (quoted) ++i;
    const char stop = quoted ? '"' : ',';
    std::string item;
    for (; i < line.size() && line[i] != stop; ++i) item += line[i];
    return item;
}

// The line in quotes, bytes outside printable ASCII as \xNN.
std::string quoted(std::string_view line) {
    std::string text = "\"";
    for (const char c : line) {
        if (c >= ' ' && c < 127) {
            text += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            text += hex;
        }
    }
    return text + "\"";
}

// Whether the item's number is minus zero: typed with "-" as zeros alone,
// or as a negative value too small for a float. An item the game reads
// no number from gives plus zero.
bool typed_minus_zero(std::string_view item) {
    const auto n = leading_number(item);
    if (!n || !n->negative) return false;
    return n->digits.find_first_not_of('0') == std::string::npos || typed_value(item) < 0;
}

}  // namespace

void check_line_items(Input input) {
    const std::string_view line(reinterpret_cast<const char*>(input.data()), input.size());
    in_context(
        [&] {
            const std::string item = expected_text_item(line);
            require(console::text_item(line) == item, "wrong text item");
            const float value = console::number_item(line);
            require(is_nearest_float(value, typed_value(item)),
                    "number item is not the typed value, rounded to a float");
            require(value != 0 || std::signbit(value) == typed_minus_zero(item), "a zero item has the wrong sign");
        },
        [&] { return "the line " + quoted(line); });
}

}  // namespace fuzz
