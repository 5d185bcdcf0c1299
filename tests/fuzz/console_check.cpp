// The console's text and line operations on arbitrary arguments. The input
// is decoded into a program of calls, run on a fresh console and headless
// device beside a model of the cursor and of the cells each call writes.
// Nothing may touch memory outside the screen (the sanitizers and checked
// containers see to that), the cursor stays on the grid where the placement
// rules put it, text and typed lines land in the cells they should, and only
// an out-of-range set_cursor or screen mode ends the program, with the error
// report of code 5.
//
// Input format: a run of calls, each a selector byte and its arguments.
//   number  a tag byte, then by tag % 4: a whole number (2 bytes), a half
//           (2 bytes), any double (8 bytes), an edge value from a table (1 byte)
//   text    a length byte, then that many bytes
//   keys    a count byte: below 200, that many keys; from 200 on, one key
//           repeated 8 x (count - 200) times. A key is a byte: 0 starts an
//           extended key whose scan code follows; any other is a character.
// Bytes missing at the end read as 0.

#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "checks.h"
#include "console/console.h"
#include "console/line_items.h"
#include "console/number_format.h"
#include "devices/headless/headless_device.h"

namespace fuzz {

namespace {

using console::CellPos;
using console::Key;

constexpr int kScrollRow = 24;
constexpr int kZoneWidth = 14;
constexpr int kLastZoneStart = 57;
constexpr int kCellSpan = 90;    // whole cell coordinates from -2 to 87
constexpr int kPixelSpan = 700;  // whole pixel coordinates from -2 to 697
constexpr std::uint8_t kRunFrom = 200;
constexpr std::size_t kRunLength = 8;
const std::string kReportFive = "Error 5  at pgm-ctr: 0 ";

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEdgeValues[] = {
    std::numeric_limits<double>::quiet_NaN(),
    kInf,
    -kInf,
    1e300,
    -1e300,
    0x1p40,
    -0x1p40,
    0x1p63,
    -0x1p63,
    0.5,
    1.5,
    2.5,
    -0.5,
    0.49999999999999994,
    24.5,
    25.5,
    80.5,
    79.5,
    399.5,
    479.5,
    639.5,
    640,
    480,
    -1,
    0,
};

enum class Call : std::uint8_t {
    clear_screen,
    set_cursor,
    set_colour,
    print_text,
    print_number,
    next_zone,
    end_line,
    draw_line,
    draw_box,
    set_screen_mode,
    input_text,
    input_number,
    count
};

constexpr const char* kCallNames[] = {
    "clear_screen", "set_cursor", "set_colour", "print_text",      "print_number", "next_zone",
    "end_line",     "draw_line",  "draw_box",   "set_screen_mode", "input_text",   "input_number",
};
static_assert(std::size(kCallNames) == static_cast<std::size_t>(Call::count));

struct Step {
    Call call = Call::clear_screen;
    std::array<double, 4> at{};  // cursor row and column, or two pixel points
    int colour = 15;
    int background = 0;
    int mode = 0;
    float number = 0;
    std::string text;       // printed text or prompt
    std::vector<Key> keys;  // typed before the Enter that ends the line
};

class Bytes {
public:
    explicit Bytes(Input input) : input_(input) {}
    bool empty() const { return pos_ >= input_.size(); }
    std::uint8_t byte() { return empty() ? 0 : input_[pos_++]; }
    template <typename T>
    T raw() {
        std::array<std::uint8_t, sizeof(T)> bytes{};
        for (auto& b : bytes) b = byte();
        return std::bit_cast<T>(bytes);
    }
    std::string text() {
        std::string s(byte(), '\0');
        for (auto& c : s) c = static_cast<char>(byte());
        return s;
    }

private:
    Input input_;
    std::size_t pos_ = 0;
};

double number(Bytes& in, int span) {
    switch (in.byte() % 4) {
        case 0: return static_cast<double>(in.raw<std::uint16_t>() % span) - 2;
        case 1: return (static_cast<double>(in.raw<std::uint16_t>() % (2 * span)) - 4) / 2;
        case 2: return in.raw<double>();
        default: return kEdgeValues[in.byte() % std::size(kEdgeValues)];
    }
}

Key key(Bytes& in) {
    const std::uint8_t b = in.byte();
    return b == 0 ? Key::extended(in.byte()) : Key::character(b);
}

std::vector<Key> keys(Bytes& in) {
    const std::uint8_t count = in.byte();
    if (count >= kRunFrom) return std::vector<Key>(kRunLength * (count - kRunFrom), key(in));
    std::vector<Key> typed;
    for (int i = 0; i < count && !in.empty(); ++i) typed.push_back(key(in));
    return typed;
}

Step decode_step(Bytes& in) {
    Step s;
    s.call = static_cast<Call>(in.byte() % static_cast<int>(Call::count));
    switch (s.call) {
        case Call::set_cursor: s.at = {number(in, kCellSpan), number(in, kCellSpan)}; break;
        case Call::set_colour:
            s.colour = in.raw<std::int32_t>();
            s.background = in.raw<std::int32_t>();
            break;
        case Call::print_text: s.text = in.text(); break;
        case Call::print_number: s.number = in.raw<float>(); break;
        case Call::draw_line:
        case Call::draw_box:
            for (auto& v : s.at) v = number(in, kPixelSpan);
            s.colour = in.byte() % 2 ? in.raw<std::int32_t>() : 15;  // 15 is the colour when none is given
            break;
        case Call::set_screen_mode: {
            const std::uint8_t m = in.byte() % 3;
            s.mode = m == 0 ? 0 : m == 1 ? 12 : in.raw<std::int32_t>();
            break;
        }
        case Call::input_text:
        case Call::input_number:
            s.text = in.text();
            s.keys = keys(in);
            break;
        default: break;
    }
    return s;
}

std::string shown(CellPos at) { return "(" + std::to_string(at.row) + ", " + std::to_string(at.col) + ")"; }

// The cell of a grid index.
CellPos position(std::size_t index) {
    return {static_cast<int>(index / console::kColumns) + 1, static_cast<int>(index % console::kColumns) + 1};
}

// Where the cursor should be and what the cells written by the current call
// should hold, worked out from the fit rule, the wrap and the scroll alone.
struct ScreenModel {
    CellPos cursor{};
    bool graphics = false;
    std::map<std::size_t, std::uint8_t> cells;  // grid index -> character, for the current call
    std::vector<CellPos> typed_at;              // where each character of a typed line stands; row 0: scrolled off

    void begin_call() {
        cells.clear();
        typed_at.clear();
    }
    void put(CellPos at, std::uint8_t ch) { cells[console::Screen::index(at.row, at.col)] = ch; }
    // Graphics screen: rows 1 to 25 move up. Text screen: rows 2 to 24 move
    // up and row 25 stays. Either way row 1 goes.
    int scrolled_row(int row) const {
        if (graphics) return row - 1;
        return row == console::kRows ? row : row - 1;
    }
    void scroll() {
        std::map<std::size_t, std::uint8_t> moved;
        for (const auto& [index, ch] : cells) {
            const CellPos at = position(index);
            if (const int row = scrolled_row(at.row); row >= 1) moved[console::Screen::index(row, at.col)] = ch;
        }
        cells = std::move(moved);
        for (auto& at : typed_at) at.row = at.row < 1 ? at.row : scrolled_row(at.row);
    }
    void end_line() {
        if (cursor.row >= kScrollRow) {
            scroll();
            cursor = {kScrollRow, 1};
        } else {
            cursor = {cursor.row + 1, 1};
        }
    }
    void write(std::uint8_t ch) {
        put(cursor, ch);
        if (++cursor.col > console::kColumns) end_line();
    }
};

class ConsoleRun {
public:
    explicit ConsoleRun(const std::vector<Step>& steps) {
        devices::headless::KeyScript script;
        for (const Step& s : steps) {
            if (s.call != Call::input_text && s.call != Call::input_number) continue;
            for (const Key k : s.keys) script.key(k);
            script.enter();
            typed_.insert(typed_.end(), s.keys.begin(), s.keys.end());
            typed_.push_back(Key::character(console::keys::enter));
        }
        device_ = std::make_unique<devices::headless::HeadlessDevice>(std::move(script));
        con_ = std::make_unique<console::Console>(*device_);
    }

    // Runs one call and checks what it left; false once the program ended.
    bool step(const Step& s) {
        try {
            if (!run(s)) return false;
        } catch (const console::ProgramEnd& end) {
            throw CheckFailed("the program ended unexpectedly with status " + std::to_string(end.status));
        } catch (const console::ScriptEnded&) {
            throw CheckFailed("a line input waited for keys that were never typed");
        }
        check_cursor();
        return true;
    }

private:
    const console::Screen& screen() const { return con_->screen(); }

    bool run(const Step& s) {
        model_.begin_call();
        switch (s.call) {
            case Call::clear_screen:
                con_->clear_screen();
                model_.cursor = {1, 1};
                return true;
            case Call::set_cursor: return set_cursor(s.at[0], s.at[1]);
            case Call::set_colour: con_->set_colour(s.colour, s.background); return true;
            case Call::print_text: expect_written(s.text, true, [&] { con_->print_text(s.text); }); return true;
            case Call::print_number:
                expect_written(console::format_number(s.number), true, [&] { con_->print_number(s.number); });
                return true;
            case Call::next_zone: next_zone(); return true;
            case Call::end_line:
                con_->end_line();
                model_.end_line();
                return true;
            case Call::draw_line:
                con_->draw_line(s.at[0], s.at[1], s.at[2], s.at[3], s.colour);
                expect_pixels({{s.at[0], s.at[1]}, {s.at[2], s.at[3]}}, s.colour);
                return true;
            case Call::draw_box: draw_box(s); return true;
            case Call::set_screen_mode: return set_screen_mode(s.mode);
            case Call::input_text:
            case Call::input_number: input(s); return true;
            default: return true;
        }
    }

    void check_cursor() const {
        const CellPos c = screen().cursor;
        require(c.row >= 1 && c.row <= console::kRows && c.col >= 1 && c.col <= console::kColumns,
                "cursor off the grid");
        if (c != model_.cursor) throw CheckFailed("cursor at " + shown(c) + " instead of " + shown(model_.cursor));
        require(!screen().typing_cell, "the typing cell is still shown");
        require((screen().mode == console::Mode::graphics) == model_.graphics, "wrong screen shown");
    }

    template <typename F>
    void expect_report_five(F&& call, const std::string& what) {
        try {
            call();
        } catch (const console::ProgramEnd& end) {
            if (end.status == console::kErrorIllegalCall && end.report == kReportFive) return;
            throw CheckFailed(what + " ended with status " + std::to_string(end.status) + ", report \"" + end.report +
                              "\"");
        }
        throw CheckFailed(what + " did not end the program");
    }

    bool set_cursor(double row, double col) {
        const double r = std::nearbyint(row), c = std::nearbyint(col);
        const bool on_grid = r >= 1 && r <= console::kRows && c >= 1 && c <= console::kColumns;
        if (!on_grid) {
            expect_report_five([&] { con_->set_cursor(row, col); }, "set_cursor off the grid");
            return false;
        }
        con_->set_cursor(row, col);
        model_.cursor = {static_cast<int>(r), static_cast<int>(c)};
        return true;
    }

    bool set_screen_mode(int mode) {
        if (mode != 0 && mode != 12) {
            const auto unknown = static_cast<console::Mode>(mode);
            expect_report_five([&] { con_->set_screen_mode(unknown); }, "screen mode " + std::to_string(mode));
            return false;
        }
        const bool graphics = mode == 12;
        con_->set_screen_mode(static_cast<console::Mode>(mode));
        if (graphics != model_.graphics) model_.cursor = {1, 1};
        if (graphics) require(screen().fg == 15, "screen mode 12 did not set the text colour to 15");
        if (!graphics && model_.graphics) {
            require(screen().fg == 7 && screen().bg == 0, "the text screen came without colours 7 on 0");
        }
        model_.graphics = graphics;
        return true;
    }

    std::uint8_t char_at(CellPos at) const {
        return model_.graphics ? screen().cell(at.row, at.col).ch : screen().text_cell(at.row, at.col).ch;
    }
    std::uint8_t colour_at(CellPos at) const {
        return model_.graphics ? screen().cell(at.row, at.col).fg : screen().text_cell(at.row, at.col).fg;
    }

    // The cells the call wrote hold what the model says, in the text colour.
    void expect_cells(const char* what) const {
        for (const auto& [index, ch] : model_.cells) {
            const CellPos at = position(index);
            if (char_at(at) != ch || colour_at(at) != screen().fg) {
                throw CheckFailed(std::string(what) + ": wrong cell at " + shown(at));
            }
        }
    }

    // Writes `text` into the model (moved to the next row first when `fit`
    // and it does not fit), makes the console's `call`, and compares the cells.
    template <typename F>
    void expect_written(const std::string& text, bool fit, F&& call) {
        const int last_col = model_.cursor.col + static_cast<int>(text.size()) - 1;
        if (fit && !text.empty() && last_col > console::kColumns) model_.end_line();
        for (const char c : text) model_.write(static_cast<std::uint8_t>(c));
        call();
        expect_cells("written text");
    }

    void next_zone() {
        const int col = model_.cursor.col;
        if (col >= kLastZoneStart) {
            con_->next_zone();
            model_.end_line();
            return;
        }
        const int next = ((col - 1) / kZoneWidth + 1) * kZoneWidth + 1;
        expect_written(std::string(static_cast<std::size_t>(next - col), ' '), false, [&] { con_->next_zone(); });
    }

    // The given end points (rounded to pixels) that lie on the screen show the line's colour.
    void expect_pixels(std::initializer_list<std::array<double, 2>> points, int colour) const {
        if (!model_.graphics) return;
        for (const auto& [x, y] : points) {
            const double px = std::nearbyint(x), py = std::nearbyint(y);
            if (!(px >= 0 && px < console::kWidth && py >= 0 && py < console::kHeight)) continue;
            const std::uint8_t shown_colour = screen().pixel(static_cast<int>(px), static_cast<int>(py));
            require(shown_colour == (colour & 0x0F), "a line's end point is not drawn");
        }
    }

    void draw_box(const Step& s) {
        con_->draw_box(s.at[0], s.at[1], s.at[2], s.at[3], s.colour);
        if (std::isnan(s.at[0]) || std::isnan(s.at[1]) || std::isnan(s.at[2]) || std::isnan(s.at[3])) return;
        expect_pixels({{s.at[0], s.at[1]}, {s.at[0], s.at[3]}, {s.at[2], s.at[1]}, {s.at[2], s.at[3]}}, s.colour);
    }

    // A line typed from the next keys of the script: printable characters
    // added up to 255, Backspace and Left erasing one, Esc all.
    void input(const Step& s) {
        for (const char c : s.text + "? ") model_.write(static_cast<std::uint8_t>(c));
        std::string line;
        bool lost = false;  // erased back to a character that had scrolled off the top
        const auto erase_last = [&] {
            line.pop_back();
            const CellPos at = model_.typed_at.back();
            model_.typed_at.pop_back();
            lost = lost || at.row < 1;
            if (lost) return;
            model_.cursor = at;
            model_.put(at, ' ');
        };
        for (Key k = typed_.at(next_key_++); k.ch != console::keys::enter; k = typed_.at(next_key_++)) {
            if (k.ch >= 32 && k.ch <= 126) {
                if (line.size() >= console::kMaxLineLength) continue;
                line += static_cast<char>(k.ch);
                model_.typed_at.push_back(model_.cursor);
                model_.write(k.ch);
            } else if (k.ch == console::keys::backspace || k == Key::extended(console::scan::left)) {
                if (!line.empty()) erase_last();
            } else if (k.ch == console::keys::escape) {
                while (!line.empty()) erase_last();
            }
        }
        model_.end_line();

        if (s.call == Call::input_text) {
            require(con_->input_text(s.text) == console::text_item(line),
                    "input_text did not return the typed line's item");
        } else {
            const float value = con_->input_number(s.text);
            require(std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(console::number_item(line)),
                    "input_number did not return the typed line's number");
        }
        if (lost) {
            // Where the cursor goes then is not settled; the line still ends at the start of a row.
            const CellPos c = screen().cursor;
            require(c.col == 1 && c.row >= 2 && c.row <= kScrollRow, "a typed line did not end at the start of a row");
            model_.cursor = c;
            return;
        }
        expect_cells("typed line");
    }

    std::unique_ptr<devices::headless::HeadlessDevice> device_;
    std::unique_ptr<console::Console> con_;
    ScreenModel model_;
    std::vector<Key> typed_;  // every key of the script, in order
    std::size_t next_key_ = 0;
};

}  // namespace

void check_console(Input input) {
    Bytes in(input);
    std::vector<Step> steps;
    while (!in.empty()) steps.push_back(decode_step(in));
    ConsoleRun run(steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        bool going = true;
        in_context([&] { going = run.step(steps[i]); },
                   [&] {
                       return "call " + std::to_string(i + 1) + " of " + std::to_string(steps.size()) + " (" +
                              kCallNames[static_cast<int>(steps[i].call)] + ")";
                   });
        if (!going) return;
    }
}

}  // namespace fuzz
