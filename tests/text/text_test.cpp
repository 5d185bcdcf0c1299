// The text room: code page 866, what may be shown of a user's text, and
// decimal text.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/cp866.h"
#include "text/decimal.h"
#include "text/printable.h"

using namespace text;
using namespace text::literals;

// Replays record clock readings (whole ticks, 1/18.2 s) and read them back.
TEST(Decimal, ShortestTextIsWhatToCharsWritesAndReadsBack) {
    std::vector<double> values = {0.5,
                                  0.1,
                                  1.0 / 3,
                                  100,
                                  1e15,
                                  1e16,
                                  1e22,
                                  1e23,
                                  123456789,
                                  1234567.125,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  std::numeric_limits<double>::max(),
                                  0.000123,
                                  43200};
    for (int tick = 0; tick < 1573040; tick += 997) values.push_back(tick * 65536.0 / 1193180.0);
    std::mt19937_64 bits(7);
    while (values.size() < 6000) {
        const std::uint64_t pattern = bits();
        double v = 0;
        std::memcpy(&v, &pattern, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (const double v : values) {
        char expected[64];
        const auto written = std::to_chars(expected, expected + sizeof expected, v);
        const std::string text = shortest_text(v);
        ASSERT_EQ(text, std::string(expected, written.ptr)) << v;
        ASSERT_EQ(double_of(text), v) << text;
    }
}

TEST(Decimal, ExactDigitsRoundHalvesToEven) {
    const Decimal tenth = exact_decimal(0.1f);
    EXPECT_EQ(tenth.digits, "100000001490116119384765625");
    EXPECT_EQ(tenth.exponent, -1);
    EXPECT_EQ(exact_decimal(0x1p70).digits, "1180591620717411303424");
    const struct {
        Decimal d;
        std::size_t count;
        Decimal rounded;
    } cases[] = {
        {{"125", 0}, 2, {"12", 0}},   // a tie, kept even
        {{"135", 0}, 2, {"14", 0}},   // a tie, up to even
        {{"1251", 0}, 2, {"13", 0}},  // above the tie
        {{"995", 3}, 2, {"10", 4}},   // carries into a new digit
        {{"5", -2}, 3, {"500", -2}},  // fewer digits: zeros appended
    };
    for (const auto& c : cases) {
        const Decimal r = rounded(c.d, c.count);
        EXPECT_EQ(r.digits, c.rounded.digits) << c.d.digits;
        EXPECT_EQ(r.exponent, c.rounded.exponent) << c.d.digits;
    }
}

TEST(Printable, ControlCharactersAndStrayBytesAreWrittenOut) {
    const struct {
        std::string text;
        std::string shown;
        bool utf8;
    } cases[] = {
        {"plain: Вася ж € 😀", "plain: Вася ж € 😀", true},
        {"\x1b]0;title\x07", "\\e]0;title\\x07", true},  // would set the terminal's title
        {"a\x1b[2Jb", "a\\e[2Jb", true},                 // would clear the screen
        {"tab\tnew\nline\rdel\x7f", "tab\\x09new\\x0aline\\x0ddel\\x7f", true},
        {"csi \xc2\x9b", "csi \\u009b", true},  // the one-byte CSI of C1
        {"caf\xe9", "caf\\xe9", false},
        {"\xd0", "\\xd0", false},                             // cut within a character
        {"\xc0\xaf", "\\xc0\\xaf", false},                    // an overlong '/'
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf", false},           // the same in three bytes
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", false},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", false},  // beyond U+10FFFF
        {std::string("nul\0", 4), "nul\\x00", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable(c.text), c.shown);
        EXPECT_EQ(is_utf8(c.text), c.utf8) << c.shown;
    }
    // Items are cut by characters, not bytes, and their quotes stay.
    EXPECT_EQ(shortened(std::string(40, 'x')), std::string(40, 'x'));
    EXPECT_EQ(shortened(std::string(200000, 'x')), std::string(40, 'x') + "...");
    std::string cyrillic;
    for (int i = 0; i < 50; ++i) cyrillic += "ж";
    const std::string first_40 = cyrillic.substr(0, 80);  // two bytes each
    EXPECT_EQ(quoted_item(cyrillic), "'" + first_40 + "...'");
    const std::string xs(39, 'x');
    EXPECT_EQ(quoted_item(xs + "\x1b[2J"), "'" + xs + "\\e...'");
}

TEST(Cp866, LiteralsAreCodePage866Bytes) {
    EXPECT_EQ("Аа Яя Ёё"_cp866, "\x80\xA0 \x9F\xEF \xF0\xF1");
    EXPECT_EQ(utf8_from_cp866("\x80\xA0\xE0"), "Аар");
    EXPECT_EQ(cp866_from_utf8("Ж€"), "\x86?");
    // Bytes that are not UTF-8 (a surrogate, a cut character) read as
    // printable() reads them: each byte one unknown character.
    EXPECT_EQ(cp866_from_utf8("\xed\xa0\x80Ж\xd0"), "???\x86?");
}
