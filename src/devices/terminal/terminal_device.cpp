#include "devices/terminal/terminal_device.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aid/reading_aid.h"
#include "text/cp866.h"
#include "console/end.h"
#include "console/screen.h"
#include "devices/audio/sdl_audio.h"
#include "devices/platform/environment.h"
#include "devices/platform/quit_signals.h"
#include "devices/platform/real_clock.h"
#include "devices/platform/say.h"
#include "devices/terminal/terminal_bells.h"
#include "devices/terminal/terminal_description.h"
#include "devices/terminal/terminal_farewell.h"
#include "devices/terminal/terminal_keys.h"
#include "devices/terminal/terminal_opening.h"
#include "devices/terminal/terminal_palette.h"
#include "devices/terminal/terminal_picture.h"
#include "devices/terminal/terminal_resize.h"
#include "devices/terminal/terminal_restore.h"
#include "devices/terminal/terminal_title.h"

namespace devices::terminal {

using namespace console;
using namespace text;
using namespace devices::platform;
using namespace devices::audio;

namespace {

// Esc is a key of its own in the game: wait only this long for the rest of
// an escape sequence before taking it as Esc.
constexpr int kEscDelayMs = 25;
constexpr int kMinLines = kRows;
constexpr int kMinColumns = kColumns;
constexpr const char* kNoRoomForEnglish =
    "--english: this terminal has no line below the game's screen for the English, nor a title or status line "
    "for a note of it (80 x 40 shows the board's English)";
// A run whose terminal hangs up ends as on SIGHUP.
constexpr int kHangUpStatus = 128 + SIGHUP;
// After a wait that failed, the pause before the next one.
constexpr double kFailedWaitPause = 0.05;

using Clock = std::chrono::steady_clock;

// Output stopped by Ctrl+S (flow control) would freeze the game without a
// sign until Ctrl+Q: it is off while the game runs, so that both are keys
// the game ignores. ncurses takes the modes as the program's own, which it
// puts back after a suspension; the shell's are restored as ever at the end.
void turn_flow_control_off() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) {
        say(std::string("cannot read the terminal's modes: ") + std::strerror(errno));
        return;
    }
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) {
        say(std::string("cannot turn the terminal's flow control off: ") + std::strerror(errno));
        return;
    }
    def_prog_mode();
}

// The curses screen newterm() made, ended and freed however the opening
// goes on from there.
struct ScreenCloser {
    void operator()(SCREEN* screen) const {
        endwin();
        delscreen(screen);
    }
};
using CursesScreen = std::unique_ptr<SCREEN, ScreenCloser>;

bool remote_session() {
    return devices::platform::environment_has("SSH_CONNECTION") || devices::platform::environment_has("SSH_TTY");
}

// The terminal shows console row r, column c at its line r, column c, from
// the top left whatever its size; lines 26..30 show pixel rows 400..479 when
// it has them. The reading aid takes the lines below what the screen draws.
// Cells are written only when they change, and ncurses sends only what
// differs from the terminal's screen.
class TerminalDevice final : public Device {
public:
    TerminalDevice(CursesScreen term, const termios& shell, const TerminalOptions& options)
        : term_(std::move(term)),
          crash_guard_(shell),
          bells_wanted_(!options.mute),
          tones_(options.mute || remote_session(),
                 [this](Clock::time_point start) {
                     if (bells_wanted_) bells_.ring_at(start);
                 }),
          glyphs_(make_glyphs()),
          english_(options.english) {
        cbreak();  // Ctrl+C stays a signal, which ends the game cleanly
        noecho();
        nonl();
        turn_flow_control_off();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        nodelay(stdscr, TRUE);
        set_escdelay(kEscDelayMs);
        palette_.start(options.theme_colours);
        if (options.vga_asked && palette_.depth() != ColourDepth::cube && palette_.depth() != ColourDepth::direct) {
            say("--colours vga needs 256 or 24-bit colours; this terminal (TERM=" + term_name() + ") has " +
                std::to_string(has_colors() ? COLORS : 0) + ": the game shows the theme's colours");
        }
        set_background();
        set_cursor_visible(false);
        ask_for_missing_line();
        wanted_.fill(kBlank);
        shown_.fill(kUnknown);
        werase(stdscr);
        draw();
    }

    ~TerminalDevice() override {
        if (gone_) {
            // Nothing goes to a terminal that has hung up.
            discard_output();
        } else {
            // Keys typed for the game do not spill into the shell.
            flushinp();
            title_.remove();
        }
        term_.reset();
        if (!gone_) give_size_back();
        if (!gone_ && last_) leave_text_screen(*last_);
        if (!gone_ && last_ && english_) leave_report_english(*last_);
    }

    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    void present(const Screen& screen) override {
        if (last_ && same_look(*last_, screen)) return;
        if (!last_) last_ = std::make_unique<Screen>();
        *last_ = screen;
        if (english_ && aid_.update(screen)) aid_scroll_ = 0;
        if (screen.mode == Mode::graphics) {
            picture_graphics(screen, glyphs_, wanted_);
            text_cursor_.reset();
        } else {
            picture_text(screen, glyphs_, wanted_);
            text_cursor_ = screen.cursor;
        }
        draw();
        tones_.prepare();  // once the first screen shows
    }

    // Waits in poll() until a key comes or the time is up (an infinite
    // `max_wait` has no end); a resize, a bell that is due and the audio
    // device's idle close are handled meanwhile without returning.
    void pump_keys(KeyQueue& keys, double max_wait) override {
        const std::optional<Clock::time_point> deadline =
            max_wait == kWaitForever ? std::nullopt : std::optional(steady_after(std::max(max_wait, 0.0)));
        for (;;) {
            handle_own_events();
            read_keys(keys);
            if (!keys.empty() || max_wait <= 0 || (deadline && Clock::now() >= *deadline)) return;
            wait_for_input(earliest(deadline, next_timer()));
        }
    }

    // Wakes for each bell that falls within the pause, at its time, and
    // when the audio device is to be looked at.
    void pause(double seconds) override {
        pause_checked(seconds, [this] {
            handle_own_events();
            return next_timer();
        });
    }

    double clock_reading() override {
        handle_own_events();
        return clock_of_the_day();
    }
    void wait_for_next_tick(double reading, int /*readings*/) override { pause(seconds_to_next_tick(reading)); }

    void queue_tone(double frequency, double seconds) override {
        tones_.queue_tone(frequency, seconds);  // a tone that goes unheard rings the bell
        ring_due_bells();
    }
    int tones_pending() override { return tones_.tones_pending(); }
    void drain_tones() override {
        tones_.drain([this] { handle_own_events(); });
    }

private:
    // What every call does first: end the run on a quit signal, follow a
    // resize, hold the game while the terminal is too small, look at the
    // audio device, ring the bells that are due.
    void handle_own_events() {
        end_on_quit_signal();
        follow_resize();
        hold_while_hidden();
        tones_.release_if_quiet();
        ring_due_bells();
    }

    // While the size notice shows, the game is held still: the player
    // cannot see what its screen asks, nor a countdown running out. Keys
    // typed meanwhile wait, and reach the game once it shows again.
    void hold_while_hidden() {
        while (!large_enough()) {
            end_on_quit_signal();
            tones_.release_if_quiet();
            ring_due_bells();
            hold_keys();
            follow_resize();
            if (large_enough()) return;
            wait_for_input(next_timer());
        }
    }

    // Once for any number of SIGWINCH: the size read, and the screen drawn
    // again only when it changed.
    void follow_resize() {
        if (!resize_watch_.take_signal()) return;
        const std::optional<TerminalSize> size = terminal_size();
        if (!size || *size == TerminalSize{getmaxy(stdscr), getmaxx(stdscr)}) return;
        resize_term(size->first, size->second);
        resized();
    }

    // A terminal one line short of the game (80 x 24, most emulators' and
    // SSH clients' default) is asked for that line where it can answer;
    // the size it then takes comes as any resize does, and until then (or
    // where it cannot answer) the size notice shows.
    void ask_for_missing_line() {
        const std::optional<TerminalSize> size = terminal_size();
        if (!size || size->first != kMinLines - 1 || size->second < kMinColumns || !terminal_takes_size_requests()) {
            return;
        }
        const TerminalSize grown{kMinLines, size->second};
        if (!request_terminal_size(grown)) {
            say(std::string("cannot ask the terminal for one more line: ") + std::strerror(errno));
            return;
        }
        size_asked_ = SizeAsked{*size, grown};
    }

    // The line asked for is given back, unless the player chose another
    // size meanwhile (or the terminal never grew).
    void give_size_back() {
        if (!size_asked_ || terminal_size() != size_asked_->grown) return;
        if (!request_terminal_size(size_asked_->before)) {
            say(std::string("cannot give the terminal its size back: ") + std::strerror(errno));
        }
    }

    void ring_due_bells() {
        for (int n = bells_.take_due(Clock::now()); n > 0; --n) beep();
    }

    std::optional<Clock::time_point> next_timer() const { return earliest(bells_.next(), tones_.next_event()); }

    // Whether the terminal holds the game's 80 x 25 (else the size notice shows).
    bool large_enough() const { return getmaxy(stdscr) >= kMinLines && getmaxx(stdscr) >= kMinColumns; }

    // The keys held while the size notice showed come first.
    void read_keys(KeyQueue& keys) {
        release_held_keys(keys);
        while (!keys.full()) {
            // A resize ncurses saw within this read may hide the game: the rest waits behind the notice.
            if (!large_enough()) {
                hold_keys();
                return;
            }
            const std::optional<std::optional<Key>> key = next_terminal_key();
            if (!key) return;
            if (*key) keys.push(**key);
        }
    }

    // Keys typed while the size notice shows; dropped when full, as the
    // keyboard's own queue drops them.
    void hold_keys() {
        while (const std::optional<std::optional<Key>> key = next_terminal_key()) {
            if (*key) held_.push(**key);
        }
    }

    // Nothing when no more input waits; else the key it makes, if any.
    std::optional<std::optional<Key>> next_terminal_key() {
        wint_t code = 0;
        const int status = wget_wch(stdscr, &code);
        if (status == ERR) return std::nullopt;
        if (status == KEY_CODE_YES && code == KEY_RESIZE) {
            // ncurses saw a resize itself (one that came before the game's
            // own handler): it has resized its screen already.
            resized();
            return std::optional<Key>{};
        }
        if (status == KEY_CODE_YES && english_ && scroll_aid(code)) return std::optional<Key>{};
        return key_from_terminal(status, code);
    }

    void release_held_keys(KeyQueue& keys) {
        while (large_enough() && !held_.empty() && !keys.full()) keys.push(held_.pop());
    }

    // Sleeps until input comes, a signal arrives (a quit or a resize) or
    // `until` (nothing: no end). A terminal that has hung up ends the run.
    void wait_for_input(std::optional<Clock::time_point> until) {
        const int seen = wait_for_input_or_quit(STDIN_FILENO, milliseconds_until(until));
        if (seen < 0) {
            say_once("cannot wait for keys");
            pause_plain(kFailedWaitPause);
            return;
        }
        if ((seen & (POLLHUP | POLLERR | POLLNVAL)) != 0) hang_up();
    }

    // The terminal is gone (a closed pseudo-terminal, a line dropped) but no
    // SIGHUP came: the run ends as on SIGHUP, without writing to it.
    [[noreturn]] void hang_up() {
        gone_ = true;
        throw ProgramEnd{kHangUpStatus, {}};
    }

    void say_once(const char* what) {
        if (said_) return;
        said_ = true;
        say(std::string(what) + ": " + std::strerror(errno));
    }

    void set_background() {
        attr_t attrs = A_NORMAL;
        int pair = 0;
        palette_.choose(kBlank.fg, kBlank.bg, attrs, pair);
        cchar_t blank{};
        const wchar_t space[2] = {L' ', L'\0'};
        setcchar(&blank, space, attrs, 0, &pair);
        wbkgrndset(stdscr, &blank);
    }

    void resized() {
        if (!large_enough()) {
            notice_size_ = {};
            draw();
            return;
        }
        // Everything again, from a cleared terminal.
        werase(stdscr);
        clearok(curscr, TRUE);
        shown_.fill(kUnknown);
        aid_shown_.clear();
        aid_scroll_ = 0;
        draw();
    }

    void draw() {
        if (!large_enough()) {
            draw_notice();
            return;
        }
        notice_size_ = {};
        const int bottom = english_ ? last_drawn_row() : kPictureRows;
        if (bottom != aid_top_) {
            // The aid's lines and the picture's trade the lines below the 25th.
            const auto below = static_cast<std::ptrdiff_t>(picture_index(kRows + 1, 1));
            std::fill(shown_.begin() + below, shown_.end(), kUnknown);
            aid_shown_.clear();
            aid_top_ = bottom;
        }
        const int lines = std::min(getmaxy(stdscr), bottom);
        for (int row = 1; row <= lines; ++row) {
            for (int col = 1; col <= kColumns; ++col) {
                const std::size_t i = picture_index(row, col);
                if (wanted_[i] == shown_[i]) continue;
                put(row, col, wanted_[i]);
                shown_[i] = wanted_[i];
            }
        }
        if (english_) draw_aid();
        place_cursor();
        wrefresh(stdscr);
    }

    // The last line the screen draws: the 25th, or below it the last of
    // pixel rows 400..479 that shows anything (the board's lower box).
    int last_drawn_row() const {
        for (int row = kPictureRows; row > kRows; --row) {
            for (int col = 1; col <= kColumns; ++col) {
                if (wanted_[picture_index(row, col)] != kBlank) return row;
            }
        }
        return kRows;
    }

    // The reading aid on the lines below what the screen draws, never over
    // it. Lines it has no room for are scrolled to with keys the game never
    // reads (key_from_terminal gives it no key for them); a terminal with no
    // line to spare shows a note of what the game waits on in its title or
    // status line, or, without either, is said once on standard error.
    void draw_aid() {
        const int room = getmaxy(stdscr) - aid_top_;
        if (room <= 0) {
            if (title_.available()) {
                title_.show(aid::note(aid_.lines()));
            } else if (!said_no_room_) {
                say(kNoRoomForEnglish);
                said_no_room_ = true;
            }
            return;
        }
        title_.remove();
        const std::vector<aid::Line> lines = aid::fit_lines(aid_.lines(), room, aid_scroll_);
        aid_shown_.resize(static_cast<std::size_t>(room) * kColumns, kUnknown);
        for (int i = 0; i < room; ++i) {
            const aid::Line* line = i < static_cast<int>(lines.size()) ? &lines[static_cast<std::size_t>(i)] : nullptr;
            std::size_t at = 0;
            for (int col = 1; col <= kColumns; ++col) {
                ShownCell cell = kBlank;
                if (line && at < line->text.size()) {
                    cell.ch = static_cast<wchar_t>(decode_utf8(line->text, at));
                    cell.fg = line->colour;
                }
                ShownCell& shown = aid_shown_[static_cast<std::size_t>(i) * kColumns + static_cast<std::size_t>(col - 1)];
                if (cell == shown) continue;
                put(aid_top_ + 1 + i, col, cell);
                shown = cell;
            }
        }
    }

    // Shift+Down and Shift+Up scroll the aid's lines by one, Shift+Page Down
    // and Shift+Page Up by a terminal's worth. Whether the code was one of them.
    bool scroll_aid(wint_t code) {
        const int page = std::max(getmaxy(stdscr) - aid_top_ - 1, 1);
        int by = 0;
        if (code == KEY_SF) by = 1;
        if (code == KEY_SR) by = -1;
        if (code == KEY_SNEXT) by = page;
        if (code == KEY_SPREVIOUS) by = -page;
        if (by == 0) return false;
        aid_scroll_ += by;
        draw();
        return true;
    }

    // The English of an error report stays on the shell's screen with it.
    static void leave_report_english(const Screen& last) {
        const std::string english = aid::report_english(last);
        if (english.empty()) return;
        const std::string line = "English: " + english + "\n";
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0) {
            say(std::string("cannot write the error report's English to the terminal: ") + std::strerror(errno));
        }
    }

    void put(int row, int col, const ShownCell& cell) {
        attr_t attrs = A_NORMAL;
        int pair = 0;
        palette_.choose(cell.fg, cell.bg, attrs, pair);
        cchar_t c{};
        if (const cchar_t* line = cell.ch > 0x7F && !locale_has(cell.ch) ? line_drawing(cell.ch) : nullptr) {
            // The terminal's own line-drawing set, where the locale's lacks the box character.
            wchar_t text[CCHARW_MAX + 1] = {};
            attr_t line_attrs = A_NORMAL;
            short line_pair = 0;
            getcchar(line, text, &line_attrs, &line_pair, nullptr);
            setcchar(&c, text, (line_attrs & A_ALTCHARSET) | attrs, 0, &pair);
        } else {
            const wchar_t text[2] = {cell.ch, L'\0'};
            setcchar(&c, text, attrs, 0, &pair);
        }
        mvwadd_wch(stdscr, row - 1, col - 1, &c);  // ERR in the bottom-right corner, yet written
    }

    // The line-drawing character that stands for a box or block character (single and double lines alike).
    static const cchar_t* line_drawing(wchar_t ch) {
        switch (ch) {
            case L'\u2500': case L'\u2550': return WACS_HLINE;
            case L'\u2502': case L'\u2551': return WACS_VLINE;
            case L'\u250C': case L'\u2554': return WACS_ULCORNER;
            case L'\u2510': case L'\u2557': return WACS_URCORNER;
            case L'\u2514': case L'\u255A': return WACS_LLCORNER;
            case L'\u2518': case L'\u255D': return WACS_LRCORNER;
            case L'\u251C': case L'\u2560': return WACS_LTEE;
            case L'\u2524': case L'\u2563': return WACS_RTEE;
            case L'\u252C': case L'\u2566': return WACS_TTEE;
            case L'\u2534': case L'\u2569': return WACS_BTEE;
            case L'\u253C': case L'\u256C': return WACS_PLUS;
            case L'\u2588': case L'\u2580': case L'\u2584': case L'\u258C': case L'\u2590': return WACS_BLOCK;
            case L'\u2591': case L'\u2592': case L'\u2593': return WACS_CKBOARD;
            default: return nullptr;
        }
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

    // "1 line", "2 columns and 1 line": what a terminal of `size` (lines, columns) lacks.
    static std::string shortfall(std::pair<int, int> size) {
        const auto count = [](int n, const char* what) {
            return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
        };
        const int lines = kMinLines - size.first;
        const int columns = kMinColumns - size.second;
        if (columns <= 0) return count(lines, "line");
        if (lines <= 0) return count(columns, "column");
        return count(columns, "column") + " and " + count(lines, "line");
    }

    // While the terminal is too small: what size the game needs. The game
    // is held behind it and drawn whole once the terminal is large enough.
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
            shortfall(size) + " short. Make it",
            "larger (resize -s " + std::to_string(kMinLines) + " " + std::to_string(kMinColumns) + ",",
            "or the terminal's settings).",
        };
        int y = 0;
        for (const std::string& line : lines) mvwaddnstr(stdscr, y++, 0, line.c_str(), size.second);
        set_cursor_visible(false);
        leaveok(stdscr, TRUE);
        wrefresh(stdscr);
    }

    CursesScreen term_;
    CrashGuard crash_guard_;
    StderrHold stderr_hold_;  // given back after endwin(), with what it held
    ResizeWatch resize_watch_;
    bool bells_wanted_;       // the bell stands in for tones nobody hears
    TonePlayer tones_;
    BellTimes bells_;
    Palette palette_;
    Glyphs glyphs_;
    std::unique_ptr<Screen> last_;     // the screen last presented
    Picture wanted_{};                 // what the terminal should show
    Picture shown_{};                  // what it shows
    KeyQueue held_;                    // keys typed while the size notice shows
    std::optional<CellPos> text_cursor_;
    bool cursor_visible_ = true;
    bool gone_ = false;                // the terminal hung up
    bool said_ = false;                // a failed wait was reported
    std::pair<int, int> notice_size_{};  // lines and columns the notice was drawn for
    bool english_;                     // the reading aid below what the screen draws
    aid::Reader aid_;
    int aid_top_ = 0;                   // the line below which the aid's lines stand
    int aid_scroll_ = 0;                // how far its lines are scrolled
    std::vector<ShownCell> aid_shown_;  // what the lines below aid_top_ show of it
    TitleNote title_;                   // its note when no line is left
    bool said_no_room_ = false;
    struct SizeAsked {
        TerminalSize before, grown;
    };
    std::optional<SizeAsked> size_asked_;  // the line asked for at the start
};

}  // namespace

std::unique_ptr<Device> open_terminal(const TerminalOptions& options, std::string& error) {
    const std::string not_a_terminal = streams_not_a_terminal();
    if (!not_a_terminal.empty()) {
        error = not_a_terminal;
        return nullptr;
    }
    if (const std::string lacking = use_locale_characters(); !lacking.empty()) {
        error = lacking;
        return nullptr;
    }
    termios shell{};
    if (tcgetattr(STDIN_FILENO, &shell) != 0) {
        error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return nullptr;
    }
    const std::string description = terminal_description(options.theme_colours);
    CursesScreen term(newterm(description.empty() ? nullptr : description.c_str(), stdout, stdin));
    if (!term) {
        error = "cannot use this terminal (TERM=" + term_name() + ")";
        return nullptr;
    }
    if (!can_place_cursor()) {
        error = "this terminal cannot place the cursor (TERM=" + term_name() + ")";
        return nullptr;
    }
    return std::make_unique<TerminalDevice>(std::move(term), shell, options);
}

}  // namespace devices::terminal
