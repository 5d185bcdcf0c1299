// Key storms: the whole game fed long random streams of every kind of key.
// Every step must follow from the one before as the game's flow allows,
// every run must end normally or through the overflow report, and the
// screen must always be one of the game's own. The seed of each storm is in
// the test's name, so a failure can be replayed with that storm alone.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "game_run.h"

using console::Key;
using devices::headless::KeyScript;
using screens::Step;

namespace {

constexpr std::size_t kKeysPerStorm = 250000;  // four storms: a million keys

KeyScript random_keys(std::uint32_t seed, std::size_t count) {
    std::mt19937 random(seed);
    // The remainder is used instead of a standard distribution, whose results may differ between
    // libraries. The output of mt19937 is fixed by the standard, so a seed gives the same storm
    // everywhere.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // The digits stand here four times, 40 of the 46 characters, so most picks are digits. The
    // signs and the e still come often enough to form numbers such as 1e39.
    const std::string digits_and_signs = "0123456789012345678901234567890123456789.-+eE,";
    const std::uint8_t named_scans[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68,  71,
                                        72, 73, 75, 77, 79, 80, 81, 82, 83, 133, 134};
    KeyScript script;
    for (std::size_t i = 0; i < count; ++i) {
        // The bounds below add up in thousandths: under 350 is a number character, 350 to 499 is
        // enter, and so on. Only 999 gives a pause, about 250 of them in a storm.
        const int kind = pick(1000);
        if (kind < 350) {
            script.key(Key::character(static_cast<std::uint8_t>(
                digits_and_signs[static_cast<std::size_t>(pick(static_cast<int>(digits_and_signs.size())))])));
        } else if (kind < 500) {
            script.key(Key::character(console::keys::enter));
        } else if (kind < 550) {
            script.key(Key::character(console::keys::escape));
        } else if (kind < 600) {
            script.key(Key::character(console::keys::backspace));
        } else if (kind < 700) {
            script.key(Key::character(static_cast<std::uint8_t>(pick(2) ? 'a' + pick(26) : 'A' + pick(26))));
        } else if (kind < 780) {
            script.key(Key::character(static_cast<std::uint8_t>(128 + pick(128))));
        } else if (kind < 820) {
            // Codes 1 to 31; the character 0 is left out.
            script.key(Key::character(static_cast<std::uint8_t>(1 + pick(31))));
        } else if (kind < 900) {
            // The array holds single bytes, so its size in bytes is also its number of entries.
            script.key(Key::extended(named_scans[pick(sizeof named_scans)]));
        } else if (kind < 920) {
            script.key(Key::extended(static_cast<std::uint8_t>(pick(256))));
        } else if (kind < 999) {
            script.key(Key::character(' '));
        } else {
            script.wait(4.5);  // long enough for the countdown to run out
        }
    }
    return script;
}

// The steps each step may lead to.
const std::map<Step, std::set<Step>> kFlow = {
    {Step::start_up, {Step::exit_countdown, Step::about_page, Step::level_menu}},
    {Step::about_page, {Step::start_up}},
    {Step::exit_countdown, {Step::start_up, Step::farewell}},
    {Step::farewell, {}},
    {Step::level_menu, {Step::instruction_pages, Step::registration, Step::start_up}},
    {Step::instruction_pages, {Step::level_menu}},
    {Step::registration, {Step::board}},
    {Step::board, {Step::coin_toss}},
    {Step::coin_toss, {Step::start_turns}},
    {Step::start_turns, {Step::opening_guess, Step::player_turn}},
    {Step::opening_guess, {Step::reply_prompt}},
    {Step::reply_prompt, {Step::player_turn}},
    {Step::player_turn, {Step::turn_control, Step::win_ending}},
    {Step::turn_control, {Step::computer_turn, Step::final_reveal}},
    {Step::computer_turn, {Step::reply_prompt}},
    {Step::final_reveal, {Step::loss_ending}},
    {Step::win_ending, {Step::start_up}},
    {Step::loss_ending, {Step::start_up}},
};

// Which of the game's screens is shown, by a text each one keeps in place.
std::string screen_name(const console::Screen& s) {
    // The farewell is the one screen expected in text mode; anything else there counts as unknown.
    if (s.mode == console::Mode::text) return cells_text(s, 1, 1, 18) == "Брумзель.Lumo.1998" ? "farewell" : "";
    const struct {
        int row, col;
        const char* text;
        const char* name;
    } marks[] = {
        {12, 30, "1.Начать Игру!", "main menu"},
        {10, 35, "Об Игре.", "about page"},
        {14, 30, "Вы Уверены?", "countdown"},
        {10, 27, "Выберите уровень игры:", "level menu"},
        {1, 32, "Немного инструкций...", "instructions 1"},
        {15, 37, "ВАШ ГЛУПЫЙ КОМП.", "instructions 2"},
        {1, 1, "С кем же я сегодня играю?", "name"},
        {1, 1, "А теперь,пожалуйста,скажите Ваше число:", "number"},
        {8, 30, "Информационный экран:", "board"},
    };
    for (const auto& m : marks) {
        const std::string text = m.text;
        std::size_t length = 0;
        // Counts the characters by skipping UTF-8 continuation bytes, whose top bits are 10. "Об
        // Игре." has 14 bytes but 8 characters, and 8 is the number of cells to read.
        for (const char ch : text) length += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        if (cells_text(s, m.row, m.col, length) == text) return m.name;
    }
    // The error report's line, the only text a cleared screen may show.
    for (int r = 1; r <= console::kRows; ++r) {
        // The report may stand on any row, so each one is searched. This comes after the marks, so
        // a screen that still shows one of them goes by that name.
        if (cells_text(s, r, 1, 8) == "Error 6 ") return "error report";
    }
    // An empty name means an unknown screen, and both checks in the storm fail on it.
    return "";
}

struct StormTotals {
    std::size_t runs = 0, games_started = 0, farewells = 0, overflows = 0;
};

// Plays the storm as a user would who starts the game again whenever it ends.
void play_storm(std::uint32_t seed) {
    const KeyScript storm = random_keys(seed, kKeysPerStorm);
    const auto& events = storm.events();
    StormTotals totals;
    std::size_t used = 0;
    int samples = 0;
    // Each pass plays one run from the first event not yet used. If the first run takes 900
    // events, the second starts with event 900.
    while (used < events.size()) {
        KeyScript rest;
        // The rest of the storm is copied into a new script. The copy must match the events one
        // for one, because the number the device reports as used is added to the position in the
        // storm.
        for (std::size_t i = used; i < events.size(); ++i) {
            std::visit(
                [&](const auto& e) {
                    using E = std::decay_t<decltype(e)>;
                    if constexpr (std::is_same_v<E, Key>)
                        rest.key(e);
                    else if constexpr (std::is_same_v<E, devices::headless::ScriptPause>)
                        rest.wait(e.seconds);
                },
                events[i]);
        }
        GameRun run(std::move(rest));
        run.device.on_present = [&](const console::Screen& s) {
            // Naming the screen reads many cells, so it is done for one picture in 997. The
            // counter lives outside the loop and runs on from one run to the next.
            if (++samples % 997 == 0) {
                ASSERT_NE(screen_name(s), "") << console::to_string(s);
            }
        };
        // Empty at the start of each run, since the first step has none before it to be checked
        // against.
        std::optional<Step> previous;
        run.run([&](Step step) {
            if (previous) {
                // The farewell has an empty set in the table, so any step after it fails here.
                ASSERT_TRUE(kFlow.at(*previous).contains(step)) << int(*previous) << " -> " << int(step);
            }
            if (step == Step::registration) ++totals.games_started;
            previous = step;
        });
        // A failed assertion inside a lambda leaves only that lambda. This check carries the
        // failure on and stops the storm.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ++totals.runs;
        // The last screen of a run is checked whether or not the sampling hit it.
        EXPECT_NE(screen_name(run.con.screen()), "") << console::to_string(run.con.screen());
        if (run.end) {
            if (run.end->status == 0) {
                // A normal end is accepted only from the farewell step. Any other status must be
                // the overflow error.
                EXPECT_EQ(previous, Step::farewell);
                ++totals.farewells;
            } else {
                EXPECT_EQ(run.end->status, console::kErrorOverflow) << run.end->report;
                ++totals.overflows;
            }
        } else {
            // Without an end the run may have stopped for one reason: the script was used up.
            ASSERT_TRUE(run.device.script_done());
        }
        // The limit is a day of virtual time for one run.
        EXPECT_LT(run.device.now(), 3600.0 * 24);
        const std::size_t taken = run.device.script_used();
        // A run that used no event would leave the position where it is, and the loop would repeat
        // it forever.
        ASSERT_GT(taken, 0u);
        used += taken;
    }
    std::printf("storm %u: %zu keys, %zu runs, %zu games, %zu farewells, %zu overflow reports\n", seed, kKeysPerStorm,
                totals.runs, totals.games_started, totals.farewells, totals.overflows);
    // A storm that never got past the menus would say little about the game, so at least one
    // registration is required.
    EXPECT_GT(totals.games_started, 0u);
}

}  // namespace

TEST(KeyStorm, Seed1) { play_storm(1); }
TEST(KeyStorm, Seed2) { play_storm(2); }
TEST(KeyStorm, Seed3) { play_storm(3); }
TEST(KeyStorm, Seed4) { play_storm(4); }
