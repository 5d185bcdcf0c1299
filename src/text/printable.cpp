/*
 * Makes outside text fit for a message by walking it one UTF-8 character at a time with
 * utf8_char_at. quoted_item wraps shortened, which cuts the raw item first and only then hands it
 * to printable, so the cut cannot split a written-out escape.
 */
#include "text/printable.h"

#include <cstdint>

#include "text/cp866.h"

namespace text {

namespace {

constexpr char32_t kEscape = 0x1B;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

void append_hex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    // Highest hex digit first: with 4 digits the shift runs 12, 8, 4, 0, so 0x85 comes out as
    // 0085.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char d = utf8_char_at(text, i);
        if (!d.valid) return false;
        i += d.length;
    }
    return true;
}

std::string printable(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char d = utf8_char_at(text, i);
        if (!d.valid) {
            append_hex(out, "\\x", static_cast<std::uint8_t>(text[i]), 2);
        } else if (d.code == kEscape) {
            out += "\\e";
        } else if (d.code < 0x20 || d.code == kDelete) {
            append_hex(out, "\\x", d.code, 2);
        } else if (d.code > kDelete && d.code <= kLastC1) {
            append_hex(out, "\\u", d.code, 4);
        } else {
            out += text.substr(i, d.length);
        }
        // An invalid byte must come with length 1: 0 would loop forever, and more would skip bytes
        // that were not written out.
        i += d.length;
    }
    return out;
}

std::string shortened(std::string_view item) {
    std::size_t end = 0;
    for (std::size_t shown = 0; end < item.size() && shown < kShownItemLength; ++shown) {
        end += utf8_char_at(item, end).length;
    }
    // An item of exactly kShownItemLength characters has been walked to its end, so it gets no
    // dots.
    if (end >= item.size()) return printable(item);
    return printable(item.substr(0, end)) + "...";
}

std::string quoted_item(std::string_view item) {
    std::string text = "'";
    text += shortened(item);
    text += '\'';
    return text;
}

}  // namespace text
