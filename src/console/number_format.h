#pragma once
#include <string>

namespace console {

// The text print_number writes: a sign position ("-" or a blank), the
// digits, one trailing blank. Whole values below 10^16 show all their
// digits; others are rounded to 16 significant digits of the exact stored
// value (halves to even) and shown in fixed point from 0.1 upward when not
// whole, otherwise as d.dddE+nnn.
std::string format_number(float value);

}  // namespace console
