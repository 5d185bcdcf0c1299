// The tone player's timing and waveform, without a display: through SDL's
// disk audio driver, which writes the samples to a file.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "console/console.h"
#include "devices/audio/sdl_audio.h"
#include "tone_analysis.h"

using namespace console;
using devices::audio::TonePlayer;
using tone_analysis::read_samples, tone_analysis::sounding_stretches;

namespace {

using Clock = std::chrono::steady_clock;
// The steady clock doesn't jump when the system's time is set, so the lower bound on a drain's
// length holds.
double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

constexpr double kToneSeconds = 0.1;

// Muted tones make no sound but still take real time. The count of 3 holds only while the first
// tone is still running, so queueing and checking must be done within 0.1 s. The elapsed time has
// only a lower bound, 0.3 s, so a slow machine can't fail it.
TEST(TonePlayer, MutedKeepsTheTimingOfRealTones) {
    TonePlayer player(/*mute=*/true);
    EXPECT_FALSE(player.audible());
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) player.queue_tone(800, kToneSeconds);
    EXPECT_EQ(player.tones_pending(), 3);
    int polls = 0;
    player.drain([&] { ++polls; });
    EXPECT_GE(seconds_since(start), 3 * kToneSeconds);
    EXPECT_GT(polls, 0);
    EXPECT_EQ(player.tones_pending(), 0);
}

TEST(TonePlayer, EachUnheardToneIsHandedOnWithItsStart) {
    std::vector<Clock::time_point> starts;
    // The callback runs inside queue_tone: all three starts are in the list with no drain called.
    // The list is declared before the player, so it outlives the callback that refers to it.
    TonePlayer player(/*mute=*/true, [&](Clock::time_point start) { starts.push_back(start); });
    const auto before = Clock::now();
    for (int i = 0; i < 3; ++i) player.queue_tone(800, kToneSeconds);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_GE(starts[0], before);
    EXPECT_LE(starts[0], Clock::now());
    // Back to back: each starts when the one before it ends.
    const auto length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kToneSeconds));
    // Compared exactly, in whole clock ticks, so the player must round 0.1 s as the cast above
    // does. A tone queued after the one before it had ended would start later than this.
    EXPECT_EQ(starts[1] - starts[0], length);
    EXPECT_EQ(starts[2] - starts[1], length);
}

TEST(TonePlayer, DrainEndsOnAQuitFromItsPoll) {
    TonePlayer player(/*mute=*/true);
    player.queue_tone(800, 10.0);
    // The exception has to pass through drain to the caller. If drain swallowed it, the wait would
    // go on for the tone's ten seconds and nothing would be thrown.
    EXPECT_THROW(player.drain([] { throw ProgramEnd{130, {}}; }), ProgramEnd);
}

// Sets an environment variable for one test.
struct ScopedEnv {
    std::string name;
    ScopedEnv(const char* n, const std::string& value) : name(n) { setenv(n, value.c_str(), 1); }
    ~ScopedEnv() { unsetenv(name.c_str()); }
};

TEST(TonePlayer, QueuedTonesPlayBackToBackAsOneSquareWave) {
    const auto file = std::filesystem::temp_directory_path() / ("bc-tones-" + std::to_string(getpid()) + ".raw");
    {
        // Both variables are set before the player is made and outlast it, since SDL looks them up
        // when it opens the audio.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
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
        ASSERT_EQ(stretches.size(), 1u) << "a gap between queued tones";
        const double seconds = static_cast<double>(stretches[0].length) / rate;
        // The slack is three samples, one for rounding each tone to whole samples: 62.5
        // microseconds at 48 kHz.
        EXPECT_NEAR(seconds, 3 * kBeepSeconds, 3.0 / rate);
        const double frequency = stretches[0].frequency(rate);
        EXPECT_NEAR(frequency, kBeepFrequency, 0.5);
        // Every half period is 30 or 31 samples at 48 kHz: no jump in phase where tones meet.
        std::size_t run = 1, shortest = samples.size(), longest = 0;
        for (std::size_t i = stretches[0].start + 1; i < stretches[0].start + stretches[0].length; ++i) {
            if ((samples[i] > 0) == (samples[i - 1] > 0)) {
                ++run;
                continue;
            }
            // A run is measured only when the sign changes, so the last one, which the end of the
            // sound may cut short, is left out.
            shortest = std::min(shortest, run);
            longest = std::max(longest, run);
            run = 1;
        }
        // With a half period between 30 and 31 samples the bounds are 30 and 31. A wave restarted
        // at a join would leave a run outside them.
        const double half = rate / (2 * kBeepFrequency);
        EXPECT_GE(static_cast<double>(shortest), std::floor(half));
        EXPECT_LE(static_cast<double>(longest), std::ceil(half));
    }
    std::filesystem::remove(file);
}

}  // namespace
