#include "console/console.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "console/font.h"
#include "console/line_items.h"
#include "console/number_format.h"

namespace console {

namespace {

constexpr int kZoneWidth = 14;
// Zones start at columns 1, 15, 29, 43 and 57; from 57 on, next_zone goes to a new line.
constexpr int kLastZoneStart = 57;
constexpr int kScrollRow = 24;  // end_line from here on scrolls and stays on row 24
// One idle step of the countdown's busy loop: 100000 steps give 0.35 s, in
// which the quarter-second beep sounds completely and a key can be pressed.
constexpr double kIdleStepSeconds = 3.5e-6;
// Coordinates are clamped to this before lines are drawn, so that any value
// stays within exact integer arithmetic; only the visible part is drawn.
constexpr double kCoordinateLimit = 0x1p40;

// NaN is sorted out first because clamp would let it through and its conversion to an integer is
// undefined. Infinities become the limit. In the default rounding mode halves go to the even
// number: 2.5 gives 2 and 3.5 gives 4.
long long round_coordinate(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<long long>(std::nearbyint(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

// Exact products of clamped coordinates need more than 64 bits.
__extension__ using Wide = __int128;

// floor(a / b) for b > 0.
Wide floor_div(Wide a, Wide b) {
    const Wide q = a / b;
    // Integer division cuts toward zero, so a negative quotient with a remainder is one too high:
    // -7 / 2 gives -3, and the floor is -4.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

double ticks_at(double seconds_since_midnight) { return std::floor(seconds_since_midnight * kTimerHz / 65536.0); }

double clock_at_tick(double ticks) { return ticks * 65536.0 / kTimerHz; }

double tick_clock(double seconds_since_midnight) { return clock_at_tick(ticks_at(seconds_since_midnight)); }

double seconds_until_tick_after(double reading, double now) {
    if (tick_clock(now) != reading) return 0;  // a later tick already, or another day
    // The start of the next tick, as tick_clock reads it (the products round).
    double ticks = ticks_at(reading) + 1;
    if (clock_at_tick(ticks) <= reading) ++ticks;
    double next = clock_at_tick(ticks);
    while (tick_clock(next) == reading) next = std::nextafter(next, kSecondsPerDay * 2);
    return std::min(next - now, clock_at_tick(1));
}

Console::Console(Device& device) : device_(device) {}

// ---- writing --------------------------------------------------------------

void Console::put_char(CellPos at, std::uint8_t ch) {
    if (screen_.mode == Mode::graphics) {
        blit_glyph<std::uint8_t>(ch, &screen_.pixel((at.col - 1) * kCellWidth, (at.row - 1) * kCellHeight), kWidth,
                                 screen_.fg, 0);
        screen_.cell(at.row, at.col) = GraphicsCell{ch, screen_.fg, false};
    } else {
        screen_.text_cell(at.row, at.col) = TextCell{ch, screen_.fg, screen_.bg};
    }
    touch();
}

void Console::write_char(std::uint8_t ch) {
    put_char(screen_.cursor, ch);
    // The wrap comes as soon as column 80 is filled, not with the next character: 80 characters
    // from column 1 of row 24 scroll the screen at once.
    if (++screen_.cursor.col > kColumns) end_line();
}

void Console::write_text(std::string_view text) {
    for (const char c : text) write_char(static_cast<std::uint8_t>(c));
}

void Console::wrap_unless_room_for(std::size_t length) {
    // A text that would cross the right edge starts on a new line whole: at column 79 two
    // characters fit (79 + 2 - 1 = 80), three do not. One longer than a row moves down even from
    // column 1 and is then broken by write_char.
    if (static_cast<std::size_t>(screen_.cursor.col) + length - 1 > kColumns && length > 0) end_line();
}

void Console::print_text(std::string_view text) {
    wrap_unless_room_for(text.size());
    if (listener_) listener_->text(text);
    write_text(text);
}

void Console::print_number(float value) { print_text(format_number(value)); }

void Console::next_zone() {
    const int col = screen_.cursor.col;
    if (col >= kLastZoneStart) {
        end_line();
        return;
    }
    // From column 10 this gives (9 / 14 + 1) * 14 + 1 = 15, and from column 15, already a zone
    // start, 29. The result is at most 57, so the blanks written below cannot wrap.
    const int next = ((col - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    if (listener_) listener_->text(std::string(static_cast<std::size_t>(next - col), ' '));
    for (int c = col; c < next; ++c) write_char(' ');
}

void Console::end_line() {
    if (listener_) listener_->line_end();
    // Row 25 can be reached through set_cursor; ending a line there also scrolls and puts the
    // cursor on row 24.
    if (screen_.cursor.row >= kScrollRow) {
        scroll();
        screen_.cursor = {kScrollRow, 1};
    } else {
        screen_.cursor = {screen_.cursor.row + 1, 1};
    }
    touch();
}

void Console::scroll() {
    ++scrolls_;
    if (screen_.mode == Mode::graphics) {
        // Text rows 1..25: pixel rows 16..399 move up 16, row 25 becomes colour 0.
        auto* px = screen_.pixels.data();
        std::memmove(px, px + kCellHeight * kWidth, static_cast<std::size_t>(kTextAreaHeight - kCellHeight) * kWidth);
        std::memset(px + (kTextAreaHeight - kCellHeight) * kWidth, 0, static_cast<std::size_t>(kCellHeight) * kWidth);
        auto& cells = screen_.cells;
        std::move(cells.begin() + kColumns, cells.end(), cells.begin());
        std::fill(cells.end() - kColumns, cells.end(), GraphicsCell{});
    } else {
        // Rows 2..24 move up; row 24 becomes blanks; row 25 stays.
        auto& text = screen_.text;
        const auto row_begin = [&](int row) {
            return text.begin() + static_cast<std::ptrdiff_t>(Screen::index(row, 1));
        };
        std::move(row_begin(2), row_begin(kScrollRow + 1), row_begin(1));
        std::fill(row_begin(kScrollRow), row_begin(kScrollRow + 1), TextCell{' ', screen_.fg, screen_.bg});
    }
    touch();
}

void Console::clear_screen() {
    if (screen_.mode == Mode::graphics) {
        screen_.pixels.fill(0);
        screen_.cells.fill(GraphicsCell{});
    } else {
        screen_.text.fill(TextCell{' ', screen_.fg, screen_.bg});
    }
    screen_.cursor = {1, 1};
    touch();
}

void Console::set_cursor(double row, double col) {
    const double r = std::nearbyint(row);
    const double c = std::nearbyint(col);
    // Written as a negated "in range" so that NaN, which fails every comparison, is refused too.
    // The check follows the rounding: 0.5 becomes 0 and is an error. error_report throws, so the
    // casts below see valid cells only, and the report is printed at the old cursor.
    if (!(r >= 1 && r <= kRows && c >= 1 && c <= kColumns)) error_report(kErrorIllegalCall);
    screen_.cursor = {static_cast<int>(r), static_cast<int>(c)};
    touch();
}

void Console::set_colour(int foreground, int background) {
    screen_.fg = static_cast<std::uint8_t>(foreground & 0x0F);
    // Graphics cells store no background; their unlit pixels are colour 0, so the background
    // becomes the palette entry of that colour. In text mode it applies to cells written from now
    // on.
    if (screen_.mode == Mode::graphics) {
        screen_.palette0 = static_cast<std::uint8_t>(background & 0x3F);
    } else {
        screen_.bg = static_cast<std::uint8_t>(background & 0x07);
    }
    touch();
}

void Console::set_screen_mode(Mode mode) {
    if (mode == Mode::graphics) {
        // Asking for the mode already set keeps the picture and the cursor; in graphics it still
        // resets the foreground to white.
        if (screen_.mode != Mode::graphics) {
            screen_.mode = Mode::graphics;
            screen_.pixels.fill(number_of(Colour::black));
            screen_.cells.fill(GraphicsCell{});
            screen_.cursor = {1, 1};
            screen_.palette0 = 0;
        }
        screen_.fg = number_of(Colour::white);
    } else if (mode == Mode::text) {
        if (screen_.mode != Mode::text) {
            screen_.mode = Mode::text;
            screen_.fg = number_of(Colour::light_grey);
            screen_.bg = number_of(Colour::black);
            screen_.text.fill(TextCell{});
            screen_.cursor = {1, 1};
        }
    } else {
        error_report(kErrorIllegalCall);  // a number cast to Mode that names no mode
    }
    touch();
}

// ---- lines ------------------------------------------------------------------

void Console::plot(long long x, long long y, std::uint8_t colour) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    screen_.pixel(static_cast<int>(x), static_cast<int>(y)) = colour;
    if (y < kTextAreaHeight)
        screen_.cell(static_cast<int>(y) / kCellHeight + 1, static_cast<int>(x) / kCellWidth + 1).lines = true;
}

void Console::draw_line(double x1, double y1, double x2, double y2, int colour) {
    if (screen_.mode != Mode::graphics) return;
    long long ax = round_coordinate(x1), ay = round_coordinate(y1);
    long long bx = round_coordinate(x2), by = round_coordinate(y2);
    const auto c = static_cast<std::uint8_t>(colour & 0x0F);
    const bool steep = std::llabs(by - ay) > std::llabs(bx - ax);
    // Walk the major axis from the smaller end; the minor coordinate of each
    // step is the line's exact value rounded, halves upward.
    if (steep) {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    // Only the visible stretch of the major axis is walked. The formula below still measures from
    // the unclipped ax, so clipping does not bend the line.
    const long long limit = steep ? kHeight - 1 : kWidth - 1;
    const long long from = std::max(ax, 0LL), to = std::min(bx, limit);
    const Wide dx = bx - ax, dy = by - ay;
    for (long long m = from; m <= to; ++m) {
        // Adding dx before dividing by 2 * dx rounds to the nearest: from (0,0) to (4,2), m = 1
        // gives (4 + 4) / 8 = 1 for the exact 0.5. dx is 0 only when both ends are the same point,
        // since the major axis is the longer one.
        const long long n = dx == 0 ? ay : static_cast<long long>(ay + floor_div(2 * (m - ax) * dy + dx, 2 * dx));
        if (steep) {
            plot(n, m, c);
        } else {
            plot(m, n, c);
        }
    }
    touch();
}

void Console::draw_box(double x1, double y1, double x2, double y2, int colour) {
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    draw_line(left, top, right, top, colour);
    draw_line(right, top, right, bottom, colour);
    draw_line(right, bottom, left, bottom, colour);
    draw_line(left, bottom, left, top, colour);
}

// ---- keyboard -----------------------------------------------------------------

void Console::present() {
    if (screen_.version == shown_version_) return;
    device_.present(screen_);
    shown_version_ = screen_.version;
}

// `idle`: the game did nothing since its last poll, which found no key; it
// only waits for one, so the device may sleep until something happens.
std::optional<Key> Console::next_key(bool idle) {
    present();
    // Keys already waiting are taken without a delay; the second call waits only if there were
    // none. It may still bring no key, and the callers handle that.
    device_.pump_keys(keys_, 0);
    // NOLINTNEXTLINE(bugprone-narrowing-conversions): clang-tidy 14 takes infinity for a narrowing
    if (keys_.empty()) device_.pump_keys(keys_, idle ? kWaitForever : kPollWait);
    if (keys_.empty()) return std::nullopt;
    return keys_.pop();
}

std::string Console::poll_key() {
    const auto key = next_key(polled_empty_);
    // The first empty poll waits kPollWait; if the next one follows with nothing in between, it
    // may wait without limit.
    polled_empty_ = !key;
    return key ? key->as_string() : std::string{};
}

std::string Console::read_line(std::string_view prompt) {
    if (listener_) {
        listener_->text(prompt);
        listener_->text(kInputMarker);
    }
    write_text(prompt);
    write_text(kInputMarker);
    std::string line;
    std::vector<CellPos> typed_at;  // where each typed character stands
    bool idle = false;              // the last poll found no key
    const auto erase_last = [&] {
        line.pop_back();
        const CellPos at = typed_at.back();
        typed_at.pop_back();
        if (at.row >= 1) put_char(at, ' ');
        screen_.cursor = at.row >= 1 ? at : CellPos{1, 1};
    };
    for (;;) {
        if (screen_.typing_cell != screen_.cursor) {
            screen_.typing_cell = screen_.cursor;
            touch();
        }
        const auto key = next_key(idle);
        idle = !key;
        if (!key) continue;
        const int scrolls_before = scrolls_;
        if (key->ch == keys::enter) break;
        if (keys::is_typed(key->ch)) {
            if (line.size() < kMaxLineLength) {
                line += static_cast<char>(key->ch);
                typed_at.push_back(screen_.cursor);
                write_char(key->ch);
            }
        } else if (key->ch == keys::backspace || *key == Key::extended(scan::left)) {
            if (!line.empty()) erase_last();
        } else if (key->ch == keys::escape) {
            while (!line.empty()) erase_last();
        }
        // A scroll while typing moves the characters already typed up a row
        // (on the text screen row 25 does not scroll).
        for (auto& at : typed_at) {
            if (screen_.mode == Mode::graphics || at.row < kRows) at.row -= scrolls_ - scrolls_before;
        }
    }
    screen_.typing_cell.reset();
    if (listener_) listener_->text(line);
    end_line();
    return line;
}

std::string Console::input_text(std::string_view prompt) { return text_item(read_line(prompt)); }

float Console::input_number(std::string_view prompt) { return number_item(read_line(prompt)); }

// ---- sound, time, numbers ---------------------------------------------------------

void Console::beep() {
    // With kToneQueueLength tones pending, the loop below waits in quarters of a beep until there
    // is room.
    mark_busy();
    while (device_.tones_pending() >= kToneQueueLength) device_.pause(kBeepSeconds / 4);
    device_.queue_tone(kBeepFrequency, kBeepSeconds);
}

double Console::clock_seconds() {
    mark_busy();
    return device_.clock_reading();
}

void Console::idle_steps(long steps) {
    mark_busy();
    // Shown before the pause, so that the picture is up to date while the game waits.
    present();
    device_.pause(static_cast<double>(steps) * kIdleStepSeconds);
}

float Console::store_or_overflow(double value) {
    mark_busy();
    // The check must precede the cast, which is undefined for a double beyond the float range. NaN
    // passes and is stored.
    if (!fits_float(value)) error_report(kErrorOverflow);
    return static_cast<float>(value);
}

// ---- ending ---------------------------------------------------------------------------

void Console::end_program(int status) { finish(status, {}); }

void Console::error_report(int code) {
    end_line();
    if (screen_.mode == Mode::graphics) {
        set_colour(number_of(Colour::white), screen_.palette0);
    } else {
        set_colour(Colour::light_grey);
    }
    // The words, the code and the step, written as the numbers and texts
    // they are; the report that ends the run is the same text.
    const std::array<std::string, 4> pieces = {std::string(kErrorWord), format_number(static_cast<float>(code)),
                                               std::string(kErrorPlaceWords),
                                               format_number(static_cast<float>(place_))};
    std::string report;
    for (const std::string& piece : pieces) {
        print_text(piece);
        report += piece;
    }
    finish(code, report);
}

void Console::finish(int status, std::string report) {
    // The last picture is shown and the queued tones are played out before the exception unwinds
    // the game. Since this throws, neither end_program nor error_report returns to its caller.
    present();
    device_.drain_tones();
    throw ProgramEnd{status, std::move(report)};
}

}  // namespace console
