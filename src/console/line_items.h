#pragma once
// How a typed line becomes the item that line input returns.

#include <string>
#include <string_view>

namespace console {

// The first item of the line as text: leading blanks skipped, then up to the
// first comma or the end, trailing blanks included. An item that opens with
// a double quote runs to the closing quote (or the end); the quotes are not
// part of it, and what follows the closing quote up to the next comma is
// dropped.
std::string text_item(std::string_view line);

// The value of the longest number at the start of the first item (the
// same item as text_item's, quoted or not, its leading blanks skipped): an
// optional sign, digits, optionally a point and digits, optionally an
// exponent (E or D, either case, optional sign, digits). The typed digits
// are rounded once, to the nearest 32-bit float; a magnitude beyond the
// float range gives the infinity of its sign, and a zero keeps its sign
// (-0, -0.0 and -1e-50 are minus zero). No number at the start gives 0 (plus
// zero), and so do more than 18 digits or a decimal exponent beyond 306
// either way.
float number_item(std::string_view line);

}  // namespace console
