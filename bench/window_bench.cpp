// The window presenting a full frame (render, scale, hand to the display) at
// scale 4, 2560 x 1920 pixels. Needs a display at least that large:
// bench/startup_idle.sh runs it on a virtual X server of its own.
// Target: under 8 ms a frame.

#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "devices/headless/headless_device.h"
#include "devices/window/window_device.h"

namespace {

constexpr int kScale = 4;

// A full graphics screen of text and lines, every row of it in a colour
// and letters of its own.
struct Fixture {
    devices::headless::HeadlessDevice device{devices::headless::KeyScript{}};
    console::Console con{device};
    explicit Fixture(int shift) {
        con.set_screen_mode(console::Mode::graphics);
        for (int r = 1; r <= 24; ++r) {
            con.set_colour(1 + (r + shift) % 15, shift);
            con.set_cursor(r, 1);
            con.print_text(std::string(80, static_cast<char>('A' + r + shift)));
        }
        con.draw_box(0, 0, 634, 450);
    }
};

// Two screens in turn, so that every present changes the whole picture.
void present_at_scale_4(benchmark::State& state) {
    std::string error;
    auto window = devices::window::open_window({kScale, false, true}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Fixture screens[] = {Fixture(0), Fixture(1)};
    int next = 0;
    for (auto _ : state) {
        window->present(screens[next].con.screen());
        next = 1 - next;
    }
}
BENCHMARK(present_at_scale_4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
