#include "devices/terminal/terminal_device.h"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "console/screen.h"
#include "devices/audio/sdl_audio.h"
#include "devices/platform/quit_signals.h"
#include "devices/platform/real_clock.h"
#include "devices/terminal/terminal_keys.h"
#include "devices/terminal/terminal_palette.h"
#include "devices/terminal/terminal_picture.h"
#include "devices/terminal/terminal_restore.h"

namespace console {

namespace {

// Esc is a key of its own in the game: wait only this long for the rest of
// an escape sequence before taking it as Esc.
constexpr int kEscDelayMs = 25;
constexpr int kMinLines = kRows;
constexpr int kMinColumns = kColumns;

// The terminal shows console row r, column c at its line r, column c, from
// the top left whatever its size; lines 26..30 show pixel rows 400..479 when
// it has them. Cells are written only when they change, and ncurses sends
// only what differs from the terminal's screen.
class TerminalDevice final : public Device {
public:
    TerminalDevice(SCREEN* term, const termios& shell, const TerminalOptions& options)
        : term_(term), crash_guard_(shell), tones_(options.mute), glyphs_(make_glyphs()) {
        cbreak();  // Ctrl+C stays a signal, which ends the game cleanly
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        nodelay(stdscr, TRUE);
        set_escdelay(kEscDelayMs);
        palette_.start();
        attr_t attrs = A_NORMAL;
        short pair = 0;
        palette_.choose(kBlank.fg, kBlank.bg, attrs, pair);
        wbkgdset(stdscr, attrs | static_cast<attr_t>(COLOR_PAIR(pair)) | ' ');
        set_cursor_visible(false);
        wanted_.fill(kBlank);
        shown_.fill(kUnknown);
        werase(stdscr);
        draw();
    }

    ~TerminalDevice() override {
        // Keys typed for the game do not spill into the shell.
        flushinp();
        endwin();
        delscreen(term_);
    }

    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    void present(const Screen& screen) override {
        if (last_ && same_look(*last_, screen)) return;
        if (!last_) last_ = std::make_unique<Screen>();
        *last_ = screen;
        if (screen.mode == Mode::graphics) {
            picture_graphics(screen, glyphs_, wanted_);
            text_cursor_.reset();
        } else {
            picture_text(screen, glyphs_, wanted_);
            text_cursor_ = screen.cursor;
        }
        draw();
    }

    void pump_keys(KeyQueue& keys, double max_wait) override {
        end_on_quit_signal();
        tones_.release_if_quiet();
        read_keys(keys);
        if (!keys.empty() || max_wait <= 0) return;
        if (!wait_for_input(max_wait)) return;
        end_on_quit_signal();
        read_keys(keys);
    }

    void pause(double seconds) override { pause_checked(seconds, end_on_quit_signal); }

    double clock_reading() override {
        end_on_quit_signal();
        return clock_of_the_day();
    }

    void queue_tone(double frequency, double seconds) override { tones_.queue_tone(frequency, seconds); }
    int tones_pending() override { return tones_.tones_pending(); }
    void drain_tones() override { tones_.drain(end_on_quit_signal); }

private:
    bool fits() const { return getmaxy(stdscr) >= kMinLines && getmaxx(stdscr) >= kMinColumns; }

    // Keys typed while the size notice shows are dropped: the player cannot
    // see what they would do.
    void read_keys(KeyQueue& keys) {
        while (!keys.full()) {
            wint_t code = 0;
            const int status = wget_wch(stdscr, &code);
            if (status == ERR) return;
            if (status == KEY_CODE_YES && code == KEY_RESIZE) {
                resized();
                continue;
            }
            if (!fits()) continue;
            if (const auto key = key_from_terminal(status, code)) keys.push(*key);
        }
    }

    // Sleeps until input comes, a signal arrives (a quit or a resize) or
    // the time is up; false when the time ran out. An endless wait lasts
    // until the audio device is due to close, if it is open.
    bool wait_for_input(double seconds) {
        int timeout_ms = -1;
        if (seconds != kWaitForever) {
            timeout_ms = static_cast<int>(seconds * 1000.0 + 0.5);
        } else if (const auto close = tones_.next_event()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*close - std::chrono::steady_clock::now());
            timeout_ms = static_cast<int>(std::max<long long>(1, left.count()));
        }
        pollfd in{STDIN_FILENO, POLLIN, 0};
        return poll(&in, 1, timeout_ms) != 0;
    }

    void resized() {
        if (!fits()) {
            notice_size_ = {};
            draw();
            return;
        }
        // Everything again, from a cleared terminal.
        werase(stdscr);
        clearok(curscr, TRUE);
        shown_.fill(kUnknown);
        draw();
    }

    void draw() {
        if (!fits()) {
            draw_notice();
            return;
        }
        notice_size_ = {};
        const int lines = std::min(getmaxy(stdscr), kPictureRows);
        for (int row = 1; row <= lines; ++row) {
            for (int col = 1; col <= kColumns; ++col) {
                const std::size_t i = picture_index(row, col);
                if (wanted_[i] == shown_[i]) continue;
                put(row, col, wanted_[i]);
                shown_[i] = wanted_[i];
            }
        }
        place_cursor();
        wrefresh(stdscr);
    }

    void put(int row, int col, const ShownCell& cell) {
        attr_t attrs = A_NORMAL;
        short pair = 0;
        palette_.choose(cell.fg, cell.bg, attrs, pair);
        const wchar_t text[2] = {cell.ch, L'\0'};
        cchar_t c{};
        setcchar(&c, text, attrs, pair, nullptr);
        mvwadd_wch(stdscr, row - 1, col - 1, &c);  // ERR in the bottom-right corner, yet written
    }

    // On the text screen the cursor shows where it stands; on the graphics
    // screen it is hidden (the typing cell shows instead).
    void place_cursor() {
        set_cursor_visible(text_cursor_.has_value());
        leaveok(stdscr, text_cursor_ ? FALSE : TRUE);
        if (text_cursor_) wmove(stdscr, text_cursor_->row - 1, text_cursor_->col - 1);
    }

    void set_cursor_visible(bool visible) {
        if (visible == cursor_visible_) return;
        curs_set(visible ? 1 : 0);
        cursor_visible_ = visible;
    }

    // While the terminal is too small: what size the game needs. The game
    // goes on behind it and is drawn whole once the terminal is large enough.
    void draw_notice() {
        const std::pair<int, int> size{getmaxy(stdscr), getmaxx(stdscr)};
        if (size == notice_size_) return;
        notice_size_ = size;
        shown_.fill(kUnknown);
        werase(stdscr);
        const std::string lines[] = {
            "bulls-cows needs a terminal",
            "of at least " + std::to_string(kMinColumns) + " x " + std::to_string(kMinLines) + ".",
            "This one is " + std::to_string(size.second) + " x " + std::to_string(size.first) + ":",
            "please make it larger.",
        };
        int y = 0;
        for (const std::string& line : lines) mvwaddnstr(stdscr, y++, 0, line.c_str(), size.second);
        set_cursor_visible(false);
        leaveok(stdscr, TRUE);
        wrefresh(stdscr);
    }

    SCREEN* term_;
    CrashGuard crash_guard_;
    StderrHold stderr_hold_;  // given back after endwin(), with what it held
    TonePlayer tones_;
    Palette palette_;
    std::array<wchar_t, 256> glyphs_;
    std::unique_ptr<Screen> last_;     // the screen last presented
    Picture wanted_{};                 // what the terminal should show
    Picture shown_{};                  // what it shows
    std::optional<CellPos> text_cursor_;
    bool cursor_visible_ = true;
    std::pair<int, int> notice_size_{};  // lines and columns the notice was drawn for
};

// The game's texts are shown in UTF-8: the terminal is taken to use it, as
// every current one does, also when the locale does not say so. Only the
// character type is taken from the locale; numbers keep the "C" format the
// game's number rules are written against.
void use_utf8_characters() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string term_name() {
    const char* term = std::getenv("TERM");
    return term && *term ? term : "unset";
}

}  // namespace

std::unique_ptr<Device> open_terminal(const TerminalOptions& options, std::string& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "standard input and output are not a terminal";
        return nullptr;
    }
    use_utf8_characters();
    termios shell{};
    tcgetattr(STDIN_FILENO, &shell);
    SCREEN* term = newterm(nullptr, stdout, stdin);
    if (term == nullptr) {
        error = "cannot use this terminal (TERM=" + term_name() + ")";
        return nullptr;
    }
    const char* cup = tigetstr("cup");
    if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) {
        endwin();
        delscreen(term);
        error = "this terminal cannot place the cursor (TERM=" + term_name() + ")";
        return nullptr;
    }
    return std::make_unique<TerminalDevice>(term, shell, options);
}

}  // namespace console
