#pragma once
// Code page 866: the game's texts are byte strings in it. Source files hold
// them as UTF-8; the _cp866 literal converts them while compiling, and
// refuses (does not compile) any character the code page lacks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// The character of every byte, as shown on the PC's screen (bytes below 32
// as the PC's graphic symbols; 0 as a blank).
inline constexpr std::array<char16_t, 256> kCp866 = [] {
    std::array<char16_t, 256> t{};
    constexpr char16_t low[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                  0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                  0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                  0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    constexpr char16_t high[128] = {
        // 0x80..0xAF: А..Я, а..п
        0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
        0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B,
        0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439,
        0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
        // 0xB0..0xDF: shades, box drawing and blocks
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C,
        0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
        0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518,
        0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
        // 0xE0..0xEF: р..я
        0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D,
        0x044E, 0x044F,
        // 0xF0..0xFF
        0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4,
        0x25A0, 0x00A0};
    for (int i = 0; i < 32; ++i) t[i] = low[i];
    for (int i = 32; i < 127; ++i) t[i] = static_cast<char16_t>(i);
    t[127] = 0x2302;
    for (int i = 0; i < 128; ++i) t[128 + i] = high[i];
    return t;
}();

// The byte of a character, or -1 when code page 866 has none.
constexpr int cp866_byte(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
    for (int b = 0x7F; b < 256; ++b) {
        if (kCp866[static_cast<std::size_t>(b)] == c) return b;
    }
    return -1;
}

// One character of UTF-8 text: its code, how many bytes it takes, and
// whether it is well-formed (the shortest form, no surrogate, nothing past
// U+10FFFF). A sequence that is not stands for its first byte alone.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};

constexpr Utf8Char utf8_char_at(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1, true};
    const std::size_t extra = lead >= 0xC2 && lead <= 0xDF   ? 1
                              : lead >= 0xE0 && lead <= 0xEF ? 2
                              : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                             : 0;
    if (extra == 0 || i + extra >= text.size()) return {lead, 1, false};
    char32_t code = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {lead, 1, false};
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {lead, 1, false};
    return {code, extra + 1, true};
}

// Decodes one UTF-8 character at `text[i]`, advancing i; a byte that
// begins no well-formed character gives U+FFFD.
constexpr char32_t decode_utf8(std::string_view text, std::size_t& i) {
    const Utf8Char c = utf8_char_at(text, i);
    i += c.length;
    return c.valid ? c.code : 0xFFFD;
}

void append_utf8(std::string& out, char32_t c);
// Code page 866 bytes as UTF-8.
std::string utf8_from_cp866(std::string_view bytes);
// UTF-8 as code page 866 bytes; characters it lacks become '?'.
std::string cp866_from_utf8(std::string_view utf8);

template <std::size_t N>
struct Utf8Literal {
    char text[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

// A code page 866 string made at compile time; usable as a string_view.
template <std::size_t N>
struct Cp866Text {
    std::array<char, N> bytes{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {bytes.data(), size}; }
    constexpr operator std::string_view() const { return view(); }
};

// Not constexpr: a call to it stops the compiler, naming it in the error.
void character_not_in_code_page_866();

template <Utf8Literal S>
consteval auto encode_cp866() {
    Cp866Text<sizeof(S.text)> out;
    const std::string_view utf8(S.text, sizeof(S.text) - 1);
    for (std::size_t i = 0; i < utf8.size();) {
        const int b = cp866_byte(decode_utf8(utf8, i));
        if (b < 0) character_not_in_code_page_866();
        out.bytes[out.size++] = static_cast<char>(b);
    }
    return out;
}

template <Utf8Literal S>
inline constexpr auto kEncoded = encode_cp866<S>();

namespace literals {
// "Начать"_cp866: the bytes of the text in code page 866, in static storage.
template <Utf8Literal S>
consteval std::string_view operator""_cp866() {
    return kEncoded<S>.view();
}
}  // namespace literals

}  // namespace text
