#pragma once
// The browser as a device: the page's canvas shows the frames, its keydown
// events bring the keys, Web Audio plays the tones and the browser's local
// time is the clock. Every wait hands control back to the browser (the
// program is built with Asyncify), so a page waiting for a key uses no CPU.
// The page's side of it lives in page.js.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aid/reading_aid.h"
#include "console/device.h"

namespace devices::web {

using console::CellPos;

using console::Screen;
using console::KeyQueue;
using console::Device;

class WebDevice final : public Device {
public:
    WebDevice();

    void present(const Screen& screen) override;
    void pump_keys(KeyQueue& keys, double max_wait) override;
    void pause(double seconds) override;
    double clock_reading() override;
    void wait_for_next_tick(double reading, int readings) override;
    void queue_tone(double frequency, double seconds) override;
    int tones_pending() override;
    void drain_tones() override;
    void expect_any_key() override { any_key_ = true; }
    void expect_key_to_stay() override;
    // The console wrote text: line input, if any, starts anew from here.
    // Returns what line input had shown typed (UTF-8, without the blanks
    // around it), which was read out character by character.
    std::string take_typed();

    // Called when the game is about to wait for a key (a prompt is up).
    std::function<void()> on_wait;

private:
    bool take_keys(KeyQueue& keys);
    void follow_typing(const Screen& screen);

    std::unique_ptr<std::uint32_t[]> frame_;  // the frame as the bytes R, G, B, A of each pixel
    // The English of each screen, for the page's panel (shown when the player asks).
    aid::Reader aid_;
    bool any_key_ = false;  // the wait to come takes any key
    // Line input as last shown: where the next character goes, and the
    // characters of its row then (code page 866), to read out what is typed
    // and erased.
    std::optional<CellPos> typing_at_;
    std::string typing_row_;
    CellPos typing_from_{};  // where line input began
    std::string typed_;      // what it shows typed from there (UTF-8)
};

// The page around the canvas.
namespace page {

// Gives `utf8` to the screen reader's live region beside the canvas.
void announce(const std::string& utf8);

// The recording the page was asked to play (?replay=FILE), fetched before
// the program started, and the name it was asked by.
struct Recording {
    std::string name;
    std::string text;
};
std::optional<Recording> requested_replay();

// The clock of the day the page was asked to start at (?clock=TEXT), as
// written; the clock it runs from there; a text refused, and why.
std::optional<std::string> requested_clock();
void start_clock(double seconds_since_midnight);
void refuse_clock(const std::string& why);

// Says under the canvas how the run ended: its status, the error report's
// line (UTF-8, empty after the farewell) or a fault of the run.
void show_end(int status, const std::string& report, const std::string& fault);

// Waits until the player asks for another game.
void wait_for_restart();

}  // namespace page

}  // namespace devices::web
