// The window's parts that need no display: SDL key events as the game's
// keys, and the tone player's timing and waveform (through SDL's disk audio
// driver, which writes the samples to a file).

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "console/console.h"
#include "devices/audio/sdl_audio.h"
#include "devices/window/sdl_keys.h"
#include "window/tone_analysis.h"

using namespace console;
using namespace devices::window;
using devices::audio::TonePlayer;
using tone_analysis::read_samples, tone_analysis::sounding_stretches;

namespace {

// The scan code names the physical key and the keycode what the layout puts there, so a case can
// make them disagree. The rest of the event stays zero.
SDL_Event key_down(SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// The text lives in a fixed array inside the event. SDL_strlcpy cuts it to fit and always ends it
// with a zero, so the event can be copied freely.
SDL_Event text_input(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
}

// Only the first `count` entries of the key array belong to the event, so just those are copied.
// The fullscreen flag is dropped here, and tests that need it look at EventKeys themselves.
std::vector<Key> keys_of(const SDL_Event& e) {
    const EventKeys got = keys_from_event(e);
    return {got.keys.begin(), got.keys.begin() + static_cast<std::ptrdiff_t>(got.count)};
}

// The cast keeps codes above 127 positive: 0xA9 stays 169, the code page 866 byte of "й".
Key ch(int c) { return Key::character(static_cast<std::uint8_t>(c)); }
Key ext(int scan_code) { return Key::extended(static_cast<std::uint8_t>(scan_code)); }

// An empty `keys` means the event must give the game nothing. `what` is printed when the case
// fails.
struct KeyCase {
    const char* what;
    SDL_Event event;
    std::vector<Key> keys;
};

TEST(WindowKeys, EventsBecomeTheGamesKeys) {
    const SDL_Keycode cyrillic_ef = 0x0444;  // the A key on a Russian layout
    // With Ctrl, a Latin keycode decides and the physical key serves where the layout has none.
    // Keycode q on the A key gives 17, q being the 17th letter, while keycode 0x0444 on the same
    // key gives 1, for A. Printable characters are expected from text events alone, so a plain
    // letter's key-down has to give no key, or each letter would be typed twice.
    const KeyCase cases[] = {
        {"digit", text_input("7"), {ch('7')}},
        {"Latin letters, one key each", text_input("qQ"), {ch('q'), ch('Q')}},
        {"Cyrillic letter on a Russian layout", text_input("й"), {ch(0xA9)}},
        {"Cyrillic capital", text_input("Ж"), {ch(0x86)}},
        {"character code page 866 lacks", text_input("€"), {}},
        {"Enter", key_down(SDL_SCANCODE_RETURN, SDLK_RETURN), {ch(13)}},
        {"keypad Enter", key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM), {ch(13)}},
        {"Esc", key_down(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {ch(27)}},
        {"Backspace", key_down(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {ch(8)}},
        {"Tab", key_down(SDL_SCANCODE_TAB, SDLK_TAB), {ch(9)}},
        {"Ctrl+A", key_down(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), {ch(1)}},
        {"Ctrl+Z", key_down(SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL), {ch(26)}},
        {"Ctrl+A on a Russian layout", key_down(SDL_SCANCODE_A, cyrillic_ef, KMOD_LCTRL), {ch(1)}},
        {"Ctrl+Q on an AZERTY layout (the A key)", key_down(SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL), {ch(17)}},
        {"a letter's key-down (its text comes apart)", key_down(SDL_SCANCODE_A, SDLK_a), {}},
        {"Shift alone", key_down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), {}},
        {"Up", key_down(SDL_SCANCODE_UP, SDLK_UP), {ext(72)}},
        {"Left", key_down(SDL_SCANCODE_LEFT, SDLK_LEFT), {ext(75)}},
        {"Right", key_down(SDL_SCANCODE_RIGHT, SDLK_RIGHT), {ext(77)}},
        {"Down", key_down(SDL_SCANCODE_DOWN, SDLK_DOWN), {ext(80)}},
        {"Home", key_down(SDL_SCANCODE_HOME, SDLK_HOME), {ext(71)}},
        {"End", key_down(SDL_SCANCODE_END, SDLK_END), {ext(79)}},
        {"PgUp", key_down(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), {ext(73)}},
        {"PgDn", key_down(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), {ext(81)}},
        {"Ins", key_down(SDL_SCANCODE_INSERT, SDLK_INSERT), {ext(82)}},
        {"Del", key_down(SDL_SCANCODE_DELETE, SDLK_DELETE), {ext(83)}},
        {"F1", key_down(SDL_SCANCODE_F1, SDLK_F1), {ext(59)}},
        {"F10", key_down(SDL_SCANCODE_F10, SDLK_F10), {ext(68)}},
        {"F11", key_down(SDL_SCANCODE_F11, SDLK_F11), {ext(133)}},
        {"F12", key_down(SDL_SCANCODE_F12, SDLK_F12), {ext(134)}},
        {"keypad 8, Num Lock off", key_down(SDL_SCANCODE_KP_8, SDLK_KP_8), {ext(72)}},
        {"keypad 8, Num Lock on (its digit comes as text)", key_down(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), {}},
        {"a key release", [] { SDL_Event e = key_down(SDL_SCANCODE_UP, SDLK_UP); e.type = SDL_KEYUP; return e; }(), {}},
    };
    // Whole vectors are compared, so a surplus key or a wrong order fails as well as a missing
    // key.
    for (const auto& c : cases) EXPECT_EQ(keys_of(c.event), c.keys) << c.what;
}

TEST(WindowKeys, AltEnterTogglesFullscreenAndNeverReachesTheGame) {
    for (const Uint16 alt : {KMOD_LALT, KMOD_RALT}) {
        for (const SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
            // The keycode is the main Enter's in all four combinations, so the keypad case differs
            // by its scan code only.
            const EventKeys got = keys_from_event(key_down(enter, SDLK_RETURN, alt));
            EXPECT_TRUE(got.toggle_fullscreen);
            EXPECT_EQ(got.count, 0u);
        }
    }
    // The counter-check: without Alt the same key must leave the window as it is.
    EXPECT_FALSE(keys_from_event(key_down(SDL_SCANCODE_RETURN, SDLK_RETURN)).toggle_fullscreen);
}

// An Enter is judged at its press by the modifiers the window system gave
// that press (SDL's own may have lost a held Alt), and stays so judged until
// its release.
TEST(WindowKeys, EachEnterKeepsWhatItsPressWas) {
    // These two presses differ only in the modifiers SDL reports, which lets a step set SDL
    // against the window system.
    const SDL_Event enter = key_down(SDL_SCANCODE_RETURN, SDLK_RETURN);
    const SDL_Event alt_enter = key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    const SDL_Event release = [&] {
        SDL_Event e = enter;
        e.type = SDL_KEYUP;
        return e;
    }();
    // `press` sends a plain Enter with no word from the window system. The next two report Alt
    // held or not held, each with an SDL event that says the opposite.
    enum Step { press, press_alt_held, press_no_alt, up };
    const struct {
        const char* what;
        std::vector<Step> steps;
        // Releases add no letter. In "T--" the first press toggles, and the two after it come
        // before any release, so they count as its repeats and give nothing. In "EEE" the second
        // press repeats an Enter despite the Alt noted for it, and that note must not linger: the
        // press after the release is an Enter again.
        const char* meanings;  // per key-down: T a toggle, E an Enter, - nothing
    } cases[] = {
        {"Alt held by the window system, not by SDL", {press_alt_held, up, press_alt_held, up}, "TT"},
        {"Alt not held by the window system, though SDL says so", {press_no_alt, up}, "E"},
        {"a toggle's repeats, and presses SDL makes up again", {press_alt_held, press, press_no_alt, up}, "T--"},
        {"an Enter's repeats, Alt held meanwhile", {press_no_alt, press_alt_held, up, press}, "EEE"},
        {"SDL's modifiers where the window system says nothing", {press, up}, "E"},
    };
    for (const auto& c : cases) {
        // The reader remembers the held Enter between calls, so each case needs a fresh one.
        KeyReader reader;
        std::string meanings;
        for (const Step step : c.steps) {
            if (step == up) {
                EXPECT_EQ(reader.read(release).count, 0u) << c.what;
                continue;
            }
            // The note has to come before the read of the press it describes.
            if (step != press) reader.note_press_alt(step == press_alt_held);
            const EventKeys got = reader.read(step == press_no_alt ? alt_enter : enter);
            // Only exactly one Enter key counts as E; any other result without a toggle shows as a
            // dash.
            meanings += got.toggle_fullscreen ? 'T' : got.count == 1 && got.keys[0] == Key::character(keys::enter) ? 'E' : '-';
        }
        EXPECT_EQ(meanings, c.meanings) << c.what;
    }
}

// ---- tones -------------------------------------------------------------------

using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

constexpr double kToneSeconds = 0.1;

TEST(TonePlayer, MutedKeepsTheTimingOfRealTones) {
    TonePlayer player(/*mute=*/true);
    EXPECT_FALSE(player.audible());
    // Taken before the first tone is queued, so the three tones cannot end sooner than 0.3 s after
    // it. Only this lower bound is checked, since a busy machine may take longer.
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) player.queue_tone(800, kToneSeconds);
    EXPECT_EQ(player.tones_pending(), 3);
    int polls = 0;
    // drain() blocks until the queue is empty and calls the given function while it waits.
    player.drain([&] { ++polls; });
    EXPECT_GE(seconds_since(start), 3 * kToneSeconds);
    EXPECT_GT(polls, 0);
    EXPECT_EQ(player.tones_pending(), 0);
}

TEST(TonePlayer, EachUnheardToneIsHandedOnWithItsStart) {
    // Declared before the player, so that it outlives the callback holding a reference to it.
    std::vector<Clock::time_point> starts;
    TonePlayer player(/*mute=*/true, [&](Clock::time_point start) { starts.push_back(start); });
    const auto before = Clock::now();
    for (int i = 0; i < 3; ++i) player.queue_tone(800, kToneSeconds);
    // No drain has run yet: the callback is called from within queue_tone, with start times that
    // may still lie ahead.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_GE(starts[0], before);
    EXPECT_LE(starts[0], Clock::now());
    // Back to back: each starts when the one before it ends.
    const auto length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kToneSeconds));
    // Exact equality can hold because later starts are reckoned from the previous tone's end, not
    // read from the clock. It needs each tone to be queued before the one ahead of it is over.
    EXPECT_EQ(starts[1] - starts[0], length);
    EXPECT_EQ(starts[2] - starts[1], length);
}

TEST(TonePlayer, DrainEndsOnAQuitFromItsPoll) {
    TonePlayer player(/*mute=*/true);
    // Far longer than the test should last: the exception has to pass out of drain() without
    // waiting for the tone's end.
    player.queue_tone(800, 10.0);
    EXPECT_THROW(player.drain([] { throw ProgramEnd{130, {}}; }), ProgramEnd);
}

// Sets an environment variable for one test.
struct ScopedEnv {
    std::string name;
    ScopedEnv(const char* n, const std::string& value) : name(n) { setenv(n, value.c_str(), 1); }
    // Runs on every way out of the block, including the early return of a failed ASSERT, so later
    // tests do not inherit the variable.
    ~ScopedEnv() { unsetenv(name.c_str()); }
};

TEST(TonePlayer, QueuedTonesPlayBackToBackAsOneSquareWave) {
    // The process id keeps test runs going on at the same time from writing to one file.
    const auto file = std::filesystem::temp_directory_path() / ("bc-tones-" + std::to_string(getpid()) + ".raw");
    {
        // Both variables must be set before the player opens its device, because SDL reads them
        // then.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
        // Kept outside the player's block: the rate can be asked only while the player lives, but
        // is needed after it has closed the file.
        double rate = 0;
        {
            TonePlayer player(/*mute=*/false);
            for (int i = 0; i < 3; ++i) player.queue_tone(kBeepFrequency, kBeepSeconds);
            ASSERT_TRUE(player.audible());
            EXPECT_EQ(player.tones_pending(), 3);
            player.drain();
            EXPECT_EQ(player.tones_pending(), 0);
            rate = player.sample_rate();
            ASSERT_GT(rate, 0);
        }  // the device closed: the file is whole
        const auto samples = read_samples(file);
        const auto stretches = sounding_stretches(samples);
        // An ASSERT, since the checks below index the first stretch.
        ASSERT_EQ(stretches.size(), 1u) << "a gap between queued tones";
        const double seconds = static_cast<double>(stretches[0].length) / rate;
        // The tolerance is three samples, one for the rounding of each tone's length.
        EXPECT_NEAR(seconds, 3 * kBeepSeconds, 3.0 / rate);
        const double frequency = stretches[0].frequency(rate);
        EXPECT_NEAR(frequency, kBeepFrequency, 0.5);
        // Every half period is 30 or 31 samples at 48 kHz: no jump in phase where tones meet.
        std::size_t run = 1, shortest = samples.size(), longest = 0;
        // Measures runs of samples of one sign, where zero counts with the negatives. A run is
        // recorded only when the sign changes, so the last one, which the tone's end may cut
        // short, is left out. Signs ++---+ give runs of 2 and 3.
        for (std::size_t i = stretches[0].start + 1; i < stretches[0].start + stretches[0].length; ++i) {
            if ((samples[i] > 0) == (samples[i - 1] > 0)) {
                ++run;
                continue;
            }
            shortest = std::min(shortest, run);
            longest = std::max(longest, run);
            run = 1;
        }
        // Samples in half a period, seldom a whole number: at 30.5, runs of 30 and 31 pass. A wave
        // that started afresh at a join would leave a run outside these bounds.
        const double half = rate / (2 * kBeepFrequency);
        EXPECT_GE(static_cast<double>(shortest), std::floor(half));
        EXPECT_LE(static_cast<double>(longest), std::ceil(half));
    }
    std::filesystem::remove(file);
}

}  // namespace
