#pragma once
// The console services: everything the game shows, reads, sounds, times or
// leaves to chance goes through this class. It keeps the one console state
// of the run (screen, cursor, colours, keyboard queue, generator) and talks
// to a Device for what differs between window, terminal and headless play.

#include <optional>
#include <string>
#include <string_view>

#include "console/chance.h"
#include "console/device.h"
#include "console/end.h"
#include "console/key_queue.h"
#include "console/screen.h"

namespace console {

// The standard beep: 1193180/1492 Hz for 144 timer periods of 2048/1193180 s.
inline constexpr double kTimerHz = 1193180.0;
inline constexpr double kBeepFrequency = kTimerHz / 1492.0;
inline constexpr double kBeepSeconds = 144.0 * 2048.0 / kTimerHz;
inline constexpr int kToneQueueLength = 32;
inline constexpr std::size_t kMaxLineLength = 255;

// Error codes of the error report. (Code 11, a division by zero, is never
// raised: the game's one division, in the generator, has a seed of its own
// for a clock reading of 0.)
inline constexpr int kErrorIllegalCall = 5;
inline constexpr int kErrorOverflow = 6;
// The error report's words: "Error", the code, " at pgm-ctr:", the step.
inline constexpr std::string_view kErrorWord = "Error";
inline constexpr std::string_view kErrorPlaceWords = " at pgm-ctr:";
// What a line input writes after its prompt, before the typed characters.
inline constexpr std::string_view kInputMarker = "? ";

// Follows the text the console writes, for a transcript: every text
// printed, every prompt and typed line, and every line end, in order
// (code page 866 bytes).
class TextListener {
public:
    virtual void text(std::string_view cp866) = 0;
    virtual void line_end() = 0;

protected:
    ~TextListener() = default;
};

class Console {
public:
    explicit Console(Device& device);
    // Tells `listener` (when not null) of all text from now on.
    void set_listener(TextListener* listener) { listener_ = listener; }

    // Screen.
    void clear_screen();
    void set_cursor(double row, double col);
    // Any values: the foreground's low four bits, the background's low six
    // (graphics: the palette value shown for colour 0) or three (text).
    void set_colour(int foreground, int background);
    // Text in `foreground` on black, as every screen of the game writes it.
    void set_colour(Colour foreground) { set_colour(number_of(foreground), number_of(Colour::black)); }
    void print_text(std::string_view text);
    void print_number(float value);
    void next_zone();
    void end_line();
    // Lines are white unless a colour is given, whatever set_colour chose.
    void draw_line(double x1, double y1, double x2, double y2, int colour = number_of(Colour::white));
    void draw_box(double x1, double y1, double x2, double y2, int colour = number_of(Colour::white));
    void set_screen_mode(Mode mode);

    // Keyboard.
    std::string poll_key();
    // Tells the device that the polls to come wait for any key.
    void expect_any_key() { device_.expect_any_key(); }
    // Tells the device that a countdown runs which any key stops.
    void expect_key_to_stay() { device_.expect_key_to_stay(); }
    std::string input_text(std::string_view prompt);
    float input_number(std::string_view prompt);

    // Sound, time and chance.
    void beep();
    double clock_seconds();
    // A loop of `readings` clock readings at a time would come out the same
    // until the clock reads past `reading`: waits for that instead.
    void wait_for_next_tick(double reading, int readings) {
        mark_busy();
        device_.wait_for_next_tick(reading, readings);
    }
    // The countdown's pause: `steps` idle steps of a busy loop, given a fixed
    // real duration since a loop's speed says nothing on today's machines.
    void idle_steps(long steps);
    void reseed(double x) {
        mark_busy();
        chance_.reseed(x);
    }
    double random_next() {
        mark_busy();
        return chance_.random_next();
    }
    double random_arg(double x) {
        mark_busy();
        return chance_.random_arg(x);
    }

    // Storing a number into one of the game's 32-bit fields: a magnitude
    // beyond the float range is an overflow (the error report, code 6).
    float store_or_overflow(double value);

    // Ending.
    [[noreturn]] void end_program(int status = 0);
    [[noreturn]] void error_report(int code);
    // The number the error report shows after " at pgm-ctr:": the step running.
    void set_place(int place) {
        mark_busy();
        place_ = place;
    }

    const Screen& screen() const { return screen_; }
    const Chance& chance() const { return chance_; }
    // Shows the screen on the device if it changed since it was last shown.
    void present();

private:
    void put_char(CellPos at, std::uint8_t ch);
    void write_char(std::uint8_t ch);
    void write_text(std::string_view text);
    // A new line when `length` characters would not fit on the rest of this one.
    void wrap_unless_room_for(std::size_t length);
    void scroll();
    void plot(long long x, long long y, std::uint8_t colour);
    void touch() {
        mark_busy();
        ++screen_.version;
    }
    // Any call but an empty poll: the next poll is not idle.
    void mark_busy() { polled_empty_ = false; }
    std::optional<Key> next_key(bool idle);
    std::string read_line(std::string_view prompt);
    [[noreturn]] void finish(int status, std::string report);

    Device& device_;
    TextListener* listener_ = nullptr;
    Screen screen_;
    Chance chance_;
    KeyQueue keys_;
    int place_ = 0;
    int scrolls_ = 0;  // scrolls so far, to follow typed characters up the screen
    // The last call was a poll that found no key, and nothing happened since.
    bool polled_empty_ = false;
    std::uint64_t shown_version_ = ~std::uint64_t{0};
};

}  // namespace console
