// The computer's draw on the real clock of the day: wall time, CPU time and
// clock readings per draw for the replies 0, 21, a million and ten million,
// once reading the clock again until its tick moves on (as the game did
// before it waited) and once waiting for the tick as the terminal and the
// window do. Each draw starts in a tick of its own, at a moment within it
// chosen by chance, with a player's number of four different digits (the
// same ones both ways). Goal: CPU under 5 % of the wall time while waiting.
//   build-bench/bench/draw_bench [DRAWS]   (default 20 draws a reply)

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "console/console.h"
#include "devices/platform/real_clock.h"
#include "game/four_digits.h"

namespace {

// The clock of the real devices; nothing else.
class RealClock final : public console::Device {
public:
    explicit RealClock(bool waits) : waits_(waits) {}

    double clock_reading() override {
        ++readings;
        return devices::platform::clock_of_the_day();
    }
    void wait_for_next_tick(double reading, int /*readings*/) override {
        if (waits_) devices::platform::pause_plain(devices::platform::seconds_to_next_tick(reading));
    }

    void present(const console::Screen&) override {}
    void pump_keys(console::KeyQueue&, double) override {}
    void pause(double) override {}
    void queue_tone(double, double) override {}
    int tones_pending() override { return 0; }
    void drain_tones() override {}

    long readings = 0;

private:
    bool waits_;
};

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Four different digits, the same ones for every reply and either way.
game::FourDigits player_number(std::mt19937& chance) {
    std::array<int, 10> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::shuffle(all.begin(), all.end(), chance);
    game::FourDigits digits;
    for (int k = 1; k <= game::kPositions; ++k) digits[k] = static_cast<float>(all[static_cast<std::size_t>(k - 1)]);
    return digits;
}

void measure(float reply, bool waits, int draws) {
    RealClock clock(waits);
    console::Console con(clock);
    game::GameState g;
    g.reply = reply;
    std::mt19937 chance(1998);
    double wall = 0;
    double cpu = 0;
    double longest = 0;
    long readings = 0;
    std::uniform_real_distribution<double> phase(0, console::clock_at_tick(1));
    for (int i = 0; i < draws; ++i) {
        g.player_number = player_number(chance);
        // Each draw from a tick of its own, at some moment in it, as turns come.
        devices::platform::pause_plain(devices::platform::seconds_to_next_tick(clock.clock_reading()) + phase(chance));
        const double wall_before = wall_seconds();
        const double cpu_before = cpu_seconds();
        const long readings_before = clock.readings;
        game::draw_four_digits(game::Variant::guess, g, con);
        readings += clock.readings - readings_before;
        const double took = wall_seconds() - wall_before;
        cpu += cpu_seconds() - cpu_before;
        wall += took;
        longest = std::max(longest, took);
    }
    std::printf("| %g | %s | %.1f ms (longest %.0f ms) | %.2f ms | %.1f %% | %.0f |\n", static_cast<double>(reply),
                waits ? "waits for the tick" : "reads again", wall / draws * 1e3, longest * 1e3, cpu / draws * 1e3,
                wall > 0 ? 100 * cpu / wall : 0.0, static_cast<double>(readings) / draws);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int draws = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::printf("%d draws a reply\n\n", draws);
    std::printf("| reply | the draw | wall per draw | CPU per draw | CPU / wall | clock readings per draw |\n");
    std::printf("| --- | --- | --- | --- | --- | --- |\n");
    for (const float reply : {0.0f, 21.0f, 1e6f, 1e7f}) {
        measure(reply, false, draws);
        measure(reply, true, draws);
    }
}
