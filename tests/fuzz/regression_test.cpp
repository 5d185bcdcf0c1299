// The fuzz checks in the ordinary build: every stored corpus input passes
// its check, the exact reference the checks rest on is right, and the
// faults the fuzzers found stay fixed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "checks.h"
#include "console/console.h"
#include "console/line_items.h"
#include "devices/headless/dumps.h"
#include "devices/headless/headless_device.h"
#include "exact_decimal.h"

using namespace console;
using namespace devices::headless;

namespace {

const std::filesystem::path kCorpus = BC_FUZZ_CORPUS;  // set by the build: __FILE__ may be mapped to another prefix

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replay_corpus(const char* target, void (*check)(fuzz::Input)) {
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus / target)) {
        const auto bytes = read_bytes(entry.path());
        try {
            check(bytes);
        } catch (const fuzz::CheckFailed& failed) {
            ADD_FAILURE() << target << '/' << entry.path().filename().string() << ": " << failed.what();
        }
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no corpus for " << target;
}

// The floats' bytes, one after the other, as a fuzz input holds them.
std::vector<std::uint8_t> float_bytes(std::initializer_list<float> values) {
    std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

}  // namespace

TEST(FuzzCorpus, LineItems) { replay_corpus("line_items", fuzz::check_line_items); }
TEST(FuzzCorpus, NumberFormat) { replay_corpus("number_format", fuzz::check_number_format); }
TEST(FuzzCorpus, Console) { replay_corpus("console", fuzz::check_console); }

// The exact reference the checks rest on: a wrong reference would make the
// fuzzers blind or cry wolf.
TEST(ExactDecimal, NearestFloatIsExactAndTiesGoToEven) {
    const float largest = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    const mpq_class overflow = (fuzz::exact(largest) + fuzz::power_of_two(128)) / 2;  // halfway to 2^128
    const mpq_class least = fuzz::exact(std::numeric_limits<float>::denorm_min());
    const struct {
        const char* what;
        float f;
        mpq_class x;
        bool nearest;
    } cases[] = {
        {"2^24 + 1, a tie: the even 2^24", 0x1p24f, fuzz::typed_value("16777217"), true},
        {"2^24 + 1, a tie: not the odd 2^24 + 2", 0x1p24f + 2, fuzz::typed_value("16777217"), false},
        {"2^24 + 3, a tie: the even 2^24 + 4", 0x1p24f + 4, fuzz::typed_value("16777219"), true},
        {"0.1", 0.1f, fuzz::typed_value("0.1"), true},
        {"0.1, one float above", std::nextafter(0.1f, 1.0f), fuzz::typed_value("0.1"), false},
        {"a blank, -.25D-1 and more", -0.025f, fuzz::typed_value(" -.25D-1x"), true},
        {"just above 1 + 2^-24: not the double's tie", 1 + 0x1p-23f, fuzz::typed_value("1.00000005960464478"), true},
        {"just above 1 + 2^-24: not 1", 1, fuzz::typed_value("1.00000005960464478"), false},
        {"halfway to 2^128: infinity", inf, overflow, true},
        {"halfway to 2^128: not the largest float", largest, overflow, false},
        {"just below halfway to 2^128", largest, overflow - 1, true},
        {"half the least subnormal: 0", 0, least / 2, true},
        {"just above half the least subnormal", std::numeric_limits<float>::denorm_min(), least / 2 + least / 1024,
         true},
        {"a negative value underflows to minus zero", -0.0f, -least / 4, true},
        {"the sign counts", 0.5f, fuzz::typed_value("-.5"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(fuzz::is_nearest_float(c.f, c.x), c.nearest) << c.what;
}

TEST(ExactDecimal, TypedValueOfAnItem) {
    const struct {
        const char* line;
        std::string value;  // as a rational
    } cases[] = {
        {"", "0"},
        {"- 3", "0"},
        {"1,2", "1"},
        {"1e", "1"},
        {"5.e+1", "50"},
        {"1234567890123456789", "0"},
        {"123456789012345678", "123456789012345678"},
        {"0000000000000000000001", "1"},
        {"1.000000000000000000", "0"},  // 19 digits from the first non-zero
        {"1e306", "1" + std::string(306, '0')},
        {"1e307", "0"},
        {"0.01e-304", "1/1" + std::string(306, '0')},
        {"1e-307", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(fuzz::typed_value(c.line), mpq_class(c.value, 10)) << '"' << c.line << '"';
}

TEST(ExactDecimal, SixteenSignificantDigitsHalvesToEven) {
    const struct {
        mpq_class value;
        const char* digits;
        long exponent;
    } cases[] = {
        {fuzz::exact(0.1f), "1000000014901161", -1},
        {fuzz::exact(1.0f + 0x1p-16f), "1000015258789062", 0},           // ...0625: a tie, kept even
        {fuzz::exact(1.0f + 3 * 0x1p-16f), "1000045776367188", 0},       // ...1875: a tie, rounded up to even
        {mpq_class("19999999999999999/2", 10), "1000000000000000", 16},  // carries into a new digit
        {fuzz::exact(0x1p-149), "1401298464324817", -45},
    };
    for (const auto& c : cases) {
        const fuzz::Significant r = fuzz::round_significant(c.value, 16);
        EXPECT_EQ(r.digits, c.digits) << c.value;
        EXPECT_EQ(r.exponent, c.exponent) << c.value;
    }
}

// Found by fuzz_line_items ("90077.", a NUL byte, "1..."): a NUL right after
// a number was read as an exponent mark, so "5", NUL, "3" gave 5000. Typed
// lines never hold a NUL, but only E and D (either case) mark an exponent.
TEST(FuzzFindings, NulAfterANumberIsNoExponentMark) {
    EXPECT_EQ(number_item(std::string("5\0"
                                      "3",
                                      3)),
              5);
    EXPECT_EQ(number_item(std::string("90077.\0"
                                      "1",
                                      8)),
              90077);
}

// Found by fuzz_number_format and fuzz_console: infinities and NaN made
// format_number index its digit buffer at npos, undefined behaviour that
// shows " i.fE+000 " here and stops clang's sanitizer build. The game's
// arithmetic never makes them, but print_number takes any float; the check
// wants "INF" or "NAN" in the number's frame.
TEST(FuzzFindings, NonFiniteValuesAreWrittenInTheNumberFrame) {
    const float inf = std::numeric_limits<float>::infinity();
    const auto bytes = float_bytes({inf, -inf, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_NO_THROW(fuzz::check_number_format(bytes));
}

// Found by the console check's screen model: on the text screen a scroll
// keeps row 25, but a typed line's characters on row 25 were taken to have
// moved up with the rest, so erasing them blanked row 24 and left them shown.
TEST(FuzzFindings, ErasingAfterATextScreenScrollBlanksTheTypedCells) {
    HeadlessDevice device{KeyScript{}.type("abcd").key(Key::character(keys::backspace), 4).enter()};
    Console con(device);
    con.set_cursor(25, 75);
    EXPECT_EQ(con.input_text("P"), "");  // "P? abc" fills row 25; "d" wraps to row 24 and scrolls
    const std::string text = console::to_string(con.screen());
    EXPECT_EQ(text.substr(24 * 81 + 74, 6), "P?    ");  // everything typed is erased again
}
