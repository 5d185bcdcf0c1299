#include "terminal_device.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "box_chars.h"
#include "cp866.h"
#include "screen.h"
#include "sdl_audio.h"
#include "signals.h"

// Last: curses defines many short macro names.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace console {

namespace {

// Esc is a key of its own in the game: wait only this long for the rest of
// an escape sequence before taking it as Esc.
constexpr int kEscDelayMs = 25;
constexpr int kMinLines = kRows;
constexpr int kMinColumns = kColumns;

// ---- keys ---------------------------------------------------------------------

std::optional<Key> function_key(wint_t code) {
    switch (code) {
        case KEY_UP: return Key::extended(scan::up);
        case KEY_DOWN: return Key::extended(scan::down);
        case KEY_LEFT: return Key::extended(scan::left);
        case KEY_RIGHT: return Key::extended(scan::right);
        case KEY_HOME:
        case KEY_A1: return Key::extended(scan::home);
        case KEY_END:
        case KEY_C1: return Key::extended(scan::end);
        case KEY_PPAGE:
        case KEY_A3: return Key::extended(scan::page_up);
        case KEY_NPAGE:
        case KEY_C3: return Key::extended(scan::page_down);
        case KEY_IC: return Key::extended(scan::insert);
        case KEY_DC: return Key::extended(scan::del);
        case KEY_F(11): return Key::extended(scan::f11);
        case KEY_F(12): return Key::extended(scan::f12);
        case KEY_BACKSPACE: return Key::character(keys::backspace);
        case KEY_ENTER: return Key::character(keys::enter);
        default: break;
    }
    if (code >= KEY_F(1) && code <= KEY_F(10)) return Key::extended(static_cast<std::uint8_t>(scan::f1 + (code - KEY_F(1))));
    return std::nullopt;
}

// ---- colours ------------------------------------------------------------------

// The terminal's colour numbers of the 16 console colours 0..7: the PC's
// order (blue first) against the terminal's (red first).
constexpr std::array<short, 8> kTerminalColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr int kBright = 8;

// Colour pairs made as they are first needed, one for each console
// foreground and background. On a terminal of 16 colours or more, console
// colours 8..15 are the terminal's bright colours 8..15; with 8 colours a
// bright foreground is the base colour in bold and a bright background its
// base colour; without colours bold and reverse stand in.
class Palette {
public:
    void start() {
        colour_ = has_colors();
        if (!colour_) return;
        start_color();
        // Black is then a colour of its own, not whatever the terminal's
        // background is: the game shows on black also in a light terminal.
        use_default_colors();
        sixteen_ = COLORS >= 16;
    }

    void choose(int fg, int bg, attr_t& attrs, short& pair) {
        attrs = A_NORMAL;
        pair = 0;
        if (!colour_) {
            if (fg >= kBright) attrs |= A_BOLD;
            if (bg != 0) attrs |= A_REVERSE;
            return;
        }
        if (!sixteen_ && fg >= kBright) attrs |= A_BOLD;
        pair = pair_for(fg, bg);
    }

private:
    short terminal_colour(int c) const {
        const short base = kTerminalColour[static_cast<std::size_t>(c & 7)];
        return sixteen_ && c >= kBright ? static_cast<short>(base + kBright) : base;
    }

    short pair_for(int fg, int bg) {
        short& pair = pairs_[static_cast<std::size_t>(fg | bg << 4)];
        if (pair == 0 && next_ < COLOR_PAIRS) {
            init_pair(next_, terminal_colour(fg), terminal_colour(bg));
            pair = next_++;
        }
        return pair;
    }

    bool colour_ = false;
    bool sixteen_ = false;
    std::array<short, 256> pairs_{};
    short next_ = 1;
};

// ---- the picture ----------------------------------------------------------------

// What one terminal cell shows: a character and console colours.
struct ShownCell {
    wchar_t ch = 0;  // 0 only for a cell not known to be on the terminal
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const ShownCell&) const = default;
};

constexpr ShownCell kBlank{L' ', 7, 0};
constexpr ShownCell kUnknown{0, 0, 0};
using Picture = std::array<ShownCell, static_cast<std::size_t>(kColumns) * kPictureRows>;

std::size_t picture_index(int row, int col) {
    return static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(col - 1);
}

// The character shown for each code page 866 byte. A character the terminal
// would not show one column wide becomes '?', so that no row shifts.
std::array<wchar_t, 256> make_glyphs() {
    std::array<wchar_t, 256> glyphs{};
    for (std::size_t b = 0; b < glyphs.size(); ++b) {
        const auto ch = static_cast<wchar_t>(kCp866[b]);
        glyphs[b] = wcwidth(ch) == 1 ? ch : L'?';
    }
    return glyphs;
}

ShownCell shown(wchar_t ch, int fg, int bg) {
    // A blank looks the same in every foreground: one form, fewer rewrites.
    if (ch == L' ' && bg == 0) return kBlank;
    return ShownCell{ch, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

// The graphics screen: each text cell's character, or the box character of
// the lines drawn into it, and five lines more for pixel rows 400..479. The
// typing cell is inverted, colour n shown as 15 - n. The background setting
// (palette0) is not shown: the game always leaves it black.
void picture_graphics(const Screen& s, const std::array<wchar_t, 256>& glyphs, Picture& out) {
    for (int row = 1; row <= kPictureRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            ShownCell& cell = out[picture_index(row, col)];
            if (const auto box = box_char(s, row, col)) {
                cell = shown(static_cast<wchar_t>(box->ch), box->colour, 0);
            } else if (row <= kRows) {
                const GraphicsCell& written = s.cell(row, col);
                cell = shown(glyphs[written.ch], written.fg, 0);
            } else {
                cell = kBlank;
            }
        }
    }
    if (s.typing_cell) {
        const CellPos at = *s.typing_cell;
        ShownCell& cell = out[picture_index(at.row, at.col)];
        const int fg = cell == kBlank ? 0 : cell.fg;
        cell = ShownCell{cell.ch, static_cast<std::uint8_t>(15 - fg), 15};
    }
}

void picture_text(const Screen& s, const std::array<wchar_t, 256>& glyphs, Picture& out) {
    out.fill(kBlank);
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const TextCell& t = s.text_cell(row, col);
            out[picture_index(row, col)] = shown(glyphs[t.ch], t.fg, t.bg);
        }
    }
}

// Whether two screens look the same on the terminal. The line input marks
// its typing cell on every poll, so this runs about 20 times a second while
// the game waits: it reads only what the terminal shows. With the same
// cells, pixels can differ only in the cells that hold lines and below the
// text rows; every other cell shows its character.
bool same_look(const Screen& a, const Screen& b) {
    if (a.mode != b.mode || a.typing_cell != b.typing_cell) return false;
    if (a.mode == Mode::text) {
        return a.cursor == b.cursor && std::memcmp(a.text.data(), b.text.data(), sizeof a.text) == 0;
    }
    if (std::memcmp(a.cells.data(), b.cells.data(), sizeof a.cells) != 0) return false;
    for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            if (!a.cell(row, col).lines) continue;
            const auto x = static_cast<std::size_t>((col - 1) * kCellWidth);
            for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
                if (std::memcmp(a.pixels.data() + at, b.pixels.data() + at, kCellWidth) != 0) return false;
            }
        }
    }
    const std::size_t below = static_cast<std::size_t>(kTextAreaHeight) * kWidth;
    return std::memcmp(a.pixels.data() + below, b.pixels.data() + below, a.pixels.size() - below) == 0;
}

// ---- giving the terminal back: crashes, and standard error meanwhile ----------

constexpr std::array<int, 2> kCrashSignals = {SIGSEGV, SIGABRT};
constexpr std::size_t kAltStackSize = 64 * 1024;

// What a crash handler needs to give the terminal back, prepared while the
// terminal is open: a handler may only write bytes and set the tty's modes.
// A signal handler reaches nothing but static data, hence this one global.
struct CrashRestore {
    volatile sig_atomic_t armed = 0;
    std::array<char, 512> text{};  // leaves the alternate screen, resets attributes and cursor
    std::size_t length = 0;
    termios shell{};               // the modes the terminal had before the game
    std::array<struct sigaction, kCrashSignals.size()> previous{};
    int stderr_fd = -1;            // standard error as it was, while it is held
    int held_fd = -1;              // what was written to standard error meanwhile
};
CrashRestore crash_restore;

void write_all(int fd, const char* data, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = write(fd, data + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Puts standard error back and writes out what it held (async-signal-safe:
// the crash handler calls it too).
void give_back_stderr() {
    const int saved = crash_restore.stderr_fd, held = crash_restore.held_fd;
    if (saved < 0) return;
    crash_restore.stderr_fd = crash_restore.held_fd = -1;
    dup2(saved, STDERR_FILENO);
    close(saved);
    if (held < 0) return;
    if (lseek(held, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(held, buffer, sizeof buffer)) > 0) write_all(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
    }
    close(held);
}

bool same_terminal(int a, int b) {
    struct stat sa {}, sb {};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) &&
           sa.st_rdev == sb.st_rdev;
}

// While the game's screen is shown, what is written to standard error (a
// library's complaint, a transcript sent there) would land in the middle of
// it when standard error is the same terminal. It is held in memory then,
// and written out once the terminal is given back. Standard error sent
// anywhere else is left alone.
void hold_stderr() {
    if (!same_terminal(STDOUT_FILENO, STDERR_FILENO)) return;
    const int held = memfd_create("bulls-cows-stderr", MFD_CLOEXEC);
    if (held < 0) return;
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved < 0 || dup2(held, STDERR_FILENO) < 0) {
        if (saved >= 0) close(saved);
        close(held);
        return;
    }
    crash_restore.held_fd = held;
    crash_restore.stderr_fd = saved;
}

extern "C" void restore_on_crash(int signal, siginfo_t* info, void*) {
    if (crash_restore.armed) {
        crash_restore.armed = 0;
        write_all(STDOUT_FILENO, crash_restore.text.data(), crash_restore.length);
        tcsetattr(STDIN_FILENO, TCSANOW, &crash_restore.shell);
        give_back_stderr();
    }
    // Hand over to whatever handled the signal before (the default: end the
    // process). A fault repeats when this handler returns; a signal that was
    // sent (kill, abort) is sent again.
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
        if (kCrashSignals[i] == signal) sigaction(signal, &crash_restore.previous[i], nullptr);
    }
    if (info == nullptr || info->si_code <= 0) raise(signal);
}

// A terminfo string without its padding marks ("$<5>"), which only a real
// output routine would turn into delays.
std::string without_padding(const char* cap) {
    std::string out;
    if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return out;
    for (const char* p = cap; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// Arms the crash handlers for as long as it lives (best effort: a crash may
// leave nothing working, but usually a write and a tcsetattr still do).
class CrashGuard {
public:
    explicit CrashGuard(const termios& shell) : stack_(kAltStackSize) {
        std::string text;
        for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) text += without_padding(tigetstr(cap));
        crash_restore.length = std::min(text.size(), crash_restore.text.size());
        std::memcpy(crash_restore.text.data(), text.data(), crash_restore.length);
        crash_restore.shell = shell;
        use_alternate_stack();
        struct sigaction action {};
        action.sa_sigaction = restore_on_crash;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kCrashSignals.size(); ++i) sigaction(kCrashSignals[i], &action, &crash_restore.previous[i]);
        crash_restore.armed = 1;
    }

    ~CrashGuard() {
        crash_restore.armed = 0;
        for (std::size_t i = 0; i < kCrashSignals.size(); ++i) sigaction(kCrashSignals[i], &crash_restore.previous[i], nullptr);
        if (own_stack_) sigaltstack(&old_stack_, nullptr);
    }

    CrashGuard(const CrashGuard&) = delete;
    CrashGuard& operator=(const CrashGuard&) = delete;

private:
    // A stack overflow leaves no stack for the handler: give it its own,
    // unless one is set up already (the sanitizers do).
    void use_alternate_stack() {
        if (sigaltstack(nullptr, &old_stack_) != 0 || (old_stack_.ss_flags & SS_DISABLE) == 0) return;
        stack_t stack{};
        stack.ss_sp = stack_.data();
        stack.ss_size = stack_.size();
        own_stack_ = sigaltstack(&stack, nullptr) == 0;
    }

    std::vector<char> stack_;
    stack_t old_stack_{};
    bool own_stack_ = false;
};

// Holds standard error for as long as it lives.
class StderrHold {
public:
    StderrHold() { hold_stderr(); }
    ~StderrHold() { give_back_stderr(); }
    StderrHold(const StderrHold&) = delete;
    StderrHold& operator=(const StderrHold&) = delete;
};

// ---- the device -----------------------------------------------------------------------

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

    void pause(double seconds) override {
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        for (;;) {
            end_on_quit_signal();
            const auto left = until - Clock::now();
            if (left <= Clock::duration::zero()) return;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec wait{static_cast<std::time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
            nanosleep(&wait, nullptr);  // a signal cuts it short
        }
    }

    double clock_reading() override {
        end_on_quit_signal();
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::tm local{};
        localtime_r(&now.tv_sec, &local);
        const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec * 1e-9;
        return tick_clock(seconds);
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
    // the time is up; false when the time ran out.
    static bool wait_for_input(double seconds) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        return poll(&in, 1, static_cast<int>(seconds * 1000.0 + 0.5)) != 0;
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

std::optional<Key> key_from_terminal(int status, wint_t code) {
    if (status == KEY_CODE_YES) return function_key(code);
    if (status != OK) return std::nullopt;
    switch (code) {
        case L'\r':
        case L'\n': return Key::character(keys::enter);
        case 0x7F:
        case L'\b': return Key::character(keys::backspace);
        case 0: return std::nullopt;  // Ctrl+Space: no key of the game
        default: break;
    }
    if (code < 0x20) return Key::character(static_cast<std::uint8_t>(code));
    const int byte = cp866_byte(static_cast<char32_t>(code));
    if (byte < 0) return std::nullopt;
    return Key::character(static_cast<std::uint8_t>(byte));
}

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
