// Console hot paths: turning a frame into 32-bit pixels, writing a full row
// of text on the graphics screen, and scrolling the whole screen; and the
// English reading aid's work on each frame shown.

#include <benchmark/benchmark.h>

#include <vector>

#include "aid/english_table.h"
#include "aid/reading_aid.h"
#include "console/console.h"
#include "console/render.h"
#include "devices/headless/headless_device.h"

namespace {

struct Fixture {
    devices::headless::HeadlessDevice device{devices::headless::KeyScript{}};
    console::Console con{device};
    Fixture() {
        con.set_screen_mode(console::Mode::graphics);
        for (int r = 1; r <= 24; ++r) {
            con.set_cursor(r, 1);
            con.print_text(std::string(80, static_cast<char>('A' + r)));
        }
        con.draw_box(0, 0, 634, 450);
    }
};

void frame_to_pixels(benchmark::State& state) {
    Fixture f;
    std::vector<std::uint32_t> pixels(console::kWidth * console::kHeight);
    for (auto _ : state) {
        console::render(f.con.screen(), pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(frame_to_pixels)->Unit(benchmark::kMicrosecond);

void print_80_characters(benchmark::State& state) {
    Fixture f;
    const std::string row(80, 'x');
    for (auto _ : state) {
        f.con.set_cursor(5, 1);
        f.con.print_text(row);
    }
}
BENCHMARK(print_80_characters)->Unit(benchmark::kMicrosecond);

void full_screen_scroll(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.con.set_cursor(25, 1);
        f.con.end_line();
    }
}
BENCHMARK(full_screen_scroll)->Unit(benchmark::kMicrosecond);

// The English of the first instruction page (21 lines to find, a page to
// wrap) with every other text of the table below and beside it.
void english_of_a_page(benchmark::State& state) {
    Fixture f;
    f.con.clear_screen();
    const auto page = aid::pages()[1].russian;
    for (std::size_t i = 0; i < page.size(); ++i) {
        f.con.set_cursor(static_cast<double>(i + 3), 24);
        f.con.print_text(page[i]);
    }
    int row = 1;
    for (const auto& text : aid::translated_texts()) {
        if (text.russian.size() > 23) continue;
        f.con.set_cursor(row, 1);
        f.con.print_text(text.russian);
        if (++row > 25) break;
    }
    for (auto _ : state) {
        auto reading = aid::read_screen(f.con.screen());
        benchmark::DoNotOptimize(reading.lines.data());
    }
}
BENCHMARK(english_of_a_page)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
