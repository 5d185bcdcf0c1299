/*
 * Converts whole strings between code page 866 and UTF-8, one character at a time, through the
 * header's table and decoder.
 */
#include "text/cp866.h"

namespace text {

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For example U+2591 becomes E2 96 91: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf8_from_cp866(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (const char b : bytes) append_utf8(out, kCp866[static_cast<unsigned char>(b)]);
    return out;
}

std::string cp866_from_utf8(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // decode_utf8 advances i, by one byte when the input is malformed, so the loop always
        // ends.
        const int b = cp866_byte(decode_utf8(utf8, i));
        out += static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

}  // namespace text
