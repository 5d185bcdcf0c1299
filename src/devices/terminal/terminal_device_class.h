#pragma once
// The terminal device's class, for the terminal's own files: its life, keys,
// waits and tones are in terminal_device.cpp, what it draws in
// terminal_drawing.cpp. The program opens it through terminal_device.h.

#include <termios.h>

#include <chrono>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aid/reading_aid.h"
#include "console/device.h"
#include "console/key_queue.h"
#include "console/screen.h"
#include "devices/audio/sdl_audio.h"
#include "devices/terminal/terminal_bells.h"
#include "devices/terminal/terminal_device.h"
#include "devices/terminal/terminal_palette.h"
#include "devices/terminal/terminal_picture.h"
#include "devices/terminal/terminal_resize.h"
#include "devices/terminal/terminal_restore.h"
#include "devices/terminal/terminal_title.h"

namespace devices::terminal {

// The terminal holds the game's 80 x 25, or shows the size notice.
inline constexpr int kMinLines = console::kRows;
inline constexpr int kMinColumns = console::kColumns;

// The curses screen newterm() made, ended and freed however the opening
// goes on from there.
struct ScreenCloser {
    void operator()(SCREEN* screen) const {
        endwin();
        delscreen(screen);
    }
};
using CursesScreen = std::unique_ptr<SCREEN, ScreenCloser>;

// The terminal shows console row r, column c at its line r, column c, from
// the top left whatever its size; lines 26..30 show pixel rows 400..479 when
// it has them. The reading aid takes the lines below what the screen draws.
// Cells are written only when they change, and ncurses sends only what
// differs from the terminal's screen.
class TerminalDevice final : public console::Device {
public:
    using Clock = std::chrono::steady_clock;

    TerminalDevice(CursesScreen term, const termios& shell, const TerminalOptions& options);
    ~TerminalDevice() override;
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    void present(const console::Screen& screen) override;
    void pump_keys(console::KeyQueue& keys, double max_wait) override;
    void pause(double seconds) override;
    double clock_reading() override;
    void wait_for_next_tick(double reading, int readings) override;
    void queue_tone(double frequency, double seconds) override;
    int tones_pending() override;
    void drain_tones() override;

private:
    // Events, keys and waits (terminal_device.cpp).
    void handle_own_events();
    void hold_while_hidden();
    void follow_resize();
    void ask_for_missing_line();
    void give_size_back();
    void ring_due_bells();
    std::optional<Clock::time_point> next_timer() const;
    // Whether the terminal holds the game's 80 x 25 (else the size notice shows).
    bool large_enough() const { return getmaxy(stdscr) >= kMinLines && getmaxx(stdscr) >= kMinColumns; }
    void read_keys(console::KeyQueue& keys);
    void hold_keys();
    std::optional<std::optional<console::Key>> next_terminal_key();
    void release_held_keys(console::KeyQueue& keys);
    void wait_for_input(std::optional<Clock::time_point> until);
    [[noreturn]] void hang_up();
    void say_once(const char* what);

    // Drawing (terminal_drawing.cpp).
    void set_background();
    void resized();
    void draw();
    int last_drawn_row() const;
    void draw_aid();
    bool scroll_aid(wint_t code);
    void put(int row, int col, const ShownCell& cell);
    void place_cursor();
    void set_cursor_visible(bool visible);
    void draw_notice();

    CursesScreen term_;
    CrashGuard crash_guard_;
    StderrHold stderr_hold_;  // given back after endwin(), with what it held
    ResizeWatch resize_watch_;
    bool bells_wanted_;  // the bell stands in for tones nobody hears
    devices::audio::TonePlayer tones_;
    BellTimes bells_;
    Palette palette_;
    Glyphs glyphs_;
    std::unique_ptr<console::Screen> last_;  // the screen last presented
    Picture wanted_{};                       // what the terminal should show
    Picture shown_{};                        // what it shows
    console::KeyQueue held_;                 // keys typed while the size notice shows
    std::optional<console::CellPos> text_cursor_;
    bool cursor_visible_ = true;
    bool gone_ = false;                  // the terminal hung up
    bool said_ = false;                  // a failed wait was reported
    std::pair<int, int> notice_size_{};  // lines and columns the notice was drawn for
    bool english_;                       // the reading aid below what the screen draws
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

}  // namespace devices::terminal
