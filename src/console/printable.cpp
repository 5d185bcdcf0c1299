/*
 * Turns arbitrary bytes into text that a terminal displays without acting on it. Everything rests
 * on decode_at, which takes one character at a time and moves at least one byte on, so each loop
 * over a text ends. Checking stops at the first invalid sequence, while escaping writes its first
 * byte in hex and resumes at the next.
 */
#include "console/printable.h"

#include <cstdint>

namespace console {

namespace {

constexpr char32_t kEscape = 0x1B;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

// One character of UTF-8 text.
struct Decoded {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};

// How many continuation bytes a lead byte announces; 0 for a byte that leads nothing.
std::size_t continuation_bytes(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}

// The character at text[i]; an invalid sequence is its first byte alone.
Decoded decode_at(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return {lead, 1, true};
    const std::size_t extra = continuation_bytes(lead);
    // A sequence cut off by the end of the text is invalid; testing this first keeps the loop
    // below from reading past the end.
    if (extra == 0 || i + extra >= text.size()) return {lead, 1, false};
    // The mask leaves the lead's payload bits, 0x0F for two continuation bytes: E2 82 AC gives 2,
    // then 0x82, then 0x20AC.
    char32_t code = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {lead, 1, false};
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The shortest form only, no surrogates, nothing past U+10FFFF.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {lead, 1, false};
    return {code, extra + 1, true};
}

void append_hex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode_at(text, i);
        if (!d.valid) return false;
        i += d.length;
    }
    return true;
}

std::string printable(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode_at(text, i);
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
        i += d.length;
    }
    return out;
}

std::string shortened(std::string_view item) {
    std::size_t end = 0;
    // Counts characters before escaping, so a control character uses one of the 40 however long
    // its escape, and the cut falls between characters. An item of exactly 40 gets no dots.
    for (std::size_t shown = 0; end < item.size() && shown < kShownItemLength; ++shown) {
        end += decode_at(item, end).length;
    }
    if (end >= item.size()) return printable(item);
    return printable(item.substr(0, end)) + "...";
}

std::string quoted_item(std::string_view item) {
    std::string text = "'";
    text += shortened(item);
    text += '\'';
    return text;
}

}  // namespace console
