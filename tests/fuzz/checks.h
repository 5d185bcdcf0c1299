#pragma once
// The fuzz checks: each takes one input of arbitrary bytes, runs the console
// code on it and throws CheckFailed when a rule is broken. The fuzz targets
// call them from libFuzzer; the regression test replays the stored inputs.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace fuzz {

struct CheckFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void require(bool ok, const char* rule) {
    if (!ok) throw CheckFailed(rule);
}

// Runs `check`; a failure's message gains what the check was looking at.
template <typename Check, typename Context>
void in_context(Check&& check, Context&& context) {
    try {
        check();
    } catch (const CheckFailed& failed) {
        throw CheckFailed(std::string(failed.what()) + ": " + context());
    }
}

using Input = std::span<const std::uint8_t>;

// The input is one typed line: its text item and its number item.
void check_line_items(Input input);
// The input is a run of 32-bit float patterns, four bytes each.
void check_number_format(Input input);
// The input is a program of console calls (see console_check.cpp).
void check_console(Input input);

}  // namespace fuzz
