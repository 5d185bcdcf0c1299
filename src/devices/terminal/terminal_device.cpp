// The terminal device's life, keys, waits and tones (what it draws is in
// terminal_drawing.cpp), and its opening.

#include "devices/terminal/terminal_device.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "aid/reading_aid.h"
#include "console/end.h"
#include "console/screen.h"
#include "devices/audio/sdl_audio.h"
#include "devices/platform/environment.h"
#include "devices/platform/quit_signals.h"
#include "devices/platform/real_clock.h"
#include "devices/platform/say.h"
#include "devices/terminal/terminal_description.h"
#include "devices/terminal/terminal_device_class.h"
#include "devices/terminal/terminal_farewell.h"
#include "devices/terminal/terminal_keys.h"
#include "devices/terminal/terminal_opening.h"
#include "devices/terminal/terminal_picture.h"
#include "devices/terminal/terminal_title.h"

namespace devices::terminal {

using namespace console;
using namespace devices::platform;
using namespace devices::audio;

namespace {

// Esc is a key of its own in the game: wait only this long for the rest of
// an escape sequence before taking it as Esc.
constexpr int kEscDelayMs = 25;
// A run whose terminal hangs up ends as on SIGHUP.
constexpr int kHangUpStatus = 128 + SIGHUP;
// After a wait that failed, the pause before the next one.
constexpr double kFailedWaitPause = 0.05;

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

bool remote_session() {
    return devices::platform::environment_has("SSH_CONNECTION") || devices::platform::environment_has("SSH_TTY");
}

// The English of an error report stays on the shell's screen with it.
void leave_report_english(const Screen& last) {
    const std::string english = aid::report_english(last);
    if (english.empty()) return;
    const std::string line = "English: " + english + "\n";
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0) {
        say(std::string("cannot write the error report's English to the terminal: ") + std::strerror(errno));
    }
}

}  // namespace

TerminalDevice::TerminalDevice(CursesScreen term, const termios& shell, const TerminalOptions& options)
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

TerminalDevice::~TerminalDevice() {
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

void TerminalDevice::present(const Screen& screen) {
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
void TerminalDevice::pump_keys(KeyQueue& keys, double max_wait) {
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
void TerminalDevice::pause(double seconds) {
    pause_checked(seconds, [this] {
        handle_own_events();
        return next_timer();
    });
}

double TerminalDevice::clock_reading() {
    handle_own_events();
    return clock_of_the_day();
}
void TerminalDevice::wait_for_next_tick(double reading, int /*readings*/) { pause(seconds_to_next_tick(reading)); }

void TerminalDevice::queue_tone(double frequency, double seconds) {
    tones_.queue_tone(frequency, seconds);  // a tone that goes unheard rings the bell
    ring_due_bells();
}
int TerminalDevice::tones_pending() { return tones_.tones_pending(); }
void TerminalDevice::drain_tones() {
    tones_.drain([this] { handle_own_events(); });
}

// What every call does first: end the run on a quit signal, follow a
// resize, hold the game while the terminal is too small, look at the
// audio device, ring the bells that are due.
void TerminalDevice::handle_own_events() {
    end_on_quit_signal();
    follow_resize();
    hold_while_hidden();
    tones_.release_if_quiet();
    ring_due_bells();
}

// While the size notice shows, the game is held still: the player
// cannot see what its screen asks, nor a countdown running out. Keys
// typed meanwhile wait, and reach the game once it shows again.
void TerminalDevice::hold_while_hidden() {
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
void TerminalDevice::follow_resize() {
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
void TerminalDevice::ask_for_missing_line() {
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
void TerminalDevice::give_size_back() {
    if (!size_asked_ || terminal_size() != size_asked_->grown) return;
    if (!request_terminal_size(size_asked_->before)) {
        say(std::string("cannot give the terminal its size back: ") + std::strerror(errno));
    }
}

void TerminalDevice::ring_due_bells() {
    for (int n = bells_.take_due(Clock::now()); n > 0; --n) beep();
}

std::optional<TerminalDevice::Clock::time_point> TerminalDevice::next_timer() const {
    return earliest(bells_.next(), tones_.next_event());
}

// The keys held while the size notice showed come first.
void TerminalDevice::read_keys(KeyQueue& keys) {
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
void TerminalDevice::hold_keys() {
    while (const std::optional<std::optional<Key>> key = next_terminal_key()) {
        if (*key) held_.push(**key);
    }
}

// Nothing when no more input waits; else the key it makes, if any.
std::optional<std::optional<Key>> TerminalDevice::next_terminal_key() {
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

void TerminalDevice::release_held_keys(KeyQueue& keys) {
    while (large_enough() && !held_.empty() && !keys.full()) keys.push(held_.pop());
}

// Sleeps until input comes, a signal arrives (a quit or a resize) or
// `until` (nothing: no end). A terminal that has hung up ends the run.
void TerminalDevice::wait_for_input(std::optional<Clock::time_point> until) {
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
void TerminalDevice::hang_up() {
    gone_ = true;
    throw ProgramEnd{kHangUpStatus, {}};
}

void TerminalDevice::say_once(const char* what) {
    if (said_) return;
    said_ = true;
    say(std::string(what) + ": " + std::strerror(errno));
}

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
