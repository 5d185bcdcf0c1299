#pragma once
// Runs the real game on the headless device with scripted keys, until the
// program ends or the script has run out, and lets a test look at the result.

#include <optional>
#include <string>
#include <vector>

#include "console/chance.h"
#include "console/console.h"
#include "devices/headless/dumps.h"
#include "devices/headless/headless_device.h"
#include "screens/steps.h"
#include "text/cp866.h"

// The characters of row r from column c on, `length` of them, as UTF-8.
inline std::string cells_text(const console::Screen& s, int r, int c, std::size_t length) {
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
        bytes += static_cast<char>(s.shown_char(r, c + static_cast<int>(i)));
    }
    return text::utf8_from_cp866(bytes);
}

// A FourDigits from its four values, positions 1 to 4.
inline game::FourDigits digits(float a, float b, float c, float d) {
    game::FourDigits f;
    f[1] = a;
    f[2] = b;
    f[3] = c;
    f[4] = d;
    return f;
}

// The headless device, noting how long each keys call may wait.
struct WaitLog : devices::headless::HeadlessDevice {
    using HeadlessDevice::HeadlessDevice;
    void pump_keys(console::KeyQueue& keys, double max_wait) override {
        waits.push_back(max_wait);
        HeadlessDevice::pump_keys(keys, max_wait);
    }
    std::vector<double> waits;
};

struct GameRun {
    explicit GameRun(devices::headless::KeyScript script, devices::headless::HeadlessOptions options = {})
        : device(std::move(script), std::move(options)), con(device) {}

    // Runs from start_up. `end` is set when the program ended (farewell or
    // error report); otherwise the game waits for a key the script lacks.
    GameRun& run(const screens::StepObserver& on_step = {}) {
        try {
            end = screens::run_game(state, con, on_step);
        } catch (const console::ScriptEnded&) {
            con.present();
        }
        return *this;
    }

    // The whole 80x25 grid as UTF-8 text, one '\n'-ended line per row.
    std::string text() const { return console::to_string(con.screen()); }
    // Row r (1..25) as UTF-8, with its trailing blanks.
    std::string row(int r) const {
        const std::string all = text();
        std::size_t at = 0;
        for (int i = 1; i < r; ++i) at = all.find('\n', at) + 1;
        return all.substr(at, all.find('\n', at) - at);
    }
    std::string at(int r, int c, std::size_t length) const { return cells_text(con.screen(), r, c, length); }
    // The colour dump's row r: one hex digit (or '.') per cell.
    std::string colours(int r) const {
        const std::string all = devices::headless::colour_dump(con.screen());
        return all.substr(static_cast<std::size_t>(r - 1) * 81, 80);
    }

    devices::headless::HeadlessDevice device;
    console::Console con;
    game::GameState state;
    std::optional<console::ProgramEnd> end;
};

// ---- the way to the board -------------------------------------------------------

constexpr double kStartReading = 1000;  // start_up reseeds from it
constexpr double kSecretReading = 28;   // 1 2 3 4 gives the secret 5 2 3 1

// The first whole reading whose toss gives this side of the coin.
inline double coin_reading(bool heads) {
    for (double reading = 1;; ++reading) {
        console::Chance chance;
        chance.reseed(reading);
        const auto toss = static_cast<float>(chance.random_next());
        if (heads ? toss > 0.5f : toss < 0.5f) return reading;
    }
}

// The clock readings of a game up to its toss: the start, the secret's
// four digits, then the toss with the coin that `coin` gives.
inline std::vector<double> clock_for_game(double coin) {
    return {kStartReading, kSecretReading, kSecretReading, kSecretReading, kSecretReading, coin};
}

// Main menu "1", the level, the name, the number 1 2 3 4 and the key that
// accepts it: the board follows.
inline devices::headless::KeyScript& to_board(devices::headless::KeyScript& keys, const char* level,
                                              const char* name = "Vasya") {
    return keys.type("1").type(level).line(name).line("1").line("2").line("3").line("4").type(" ");
}

// Each of `digits` typed on a line of its own, as the turns ask for them.
inline devices::headless::KeyScript& guess(devices::headless::KeyScript& keys, const char* digits) {
    for (const char* d = digits; *d; ++d) keys.line(std::string(1, *d));
    return keys;
}
