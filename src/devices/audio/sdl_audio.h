#pragma once
// The PC-speaker tones through SDL audio: square waves queued one after the
// other and played in the background, gaplessly. Usable without a window
// (it opens SDL's audio subsystem alone). SDL itself is loaded at the first
// tone (dlopen), so that a run that never sounds never maps it and the
// libraries behind it; without SDL the tones are silent.
//
// Muted, or when no audio device opens, the player keeps the same timing:
// each tone still "sounds" for its length on the real clock, so
// tones_pending() and drain() behave exactly as they would with sound.
//
// SDL's audio and its device are opened at the first tone and closed again
// after a second of silence, so that a program waiting at a menu has no
// audio thread waking up; a device that calls `release_if_quiet()` from its
// key pump gets that. A device that fails to open leaves the player silent
// for the rest of the run.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace console {

class TonePlayer {
public:
    explicit TonePlayer(bool mute);
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    // Queues one tone after those already queued (or sounding).
    void queue_tone(double frequency, double seconds);
    // Tones queued and not yet finished, the one sounding included.
    int tones_pending();
    // Waits until every queued tone has played; calls `poll` between short
    // waits (the devices end the run there on a quit signal).
    void drain(const std::function<void()>& poll = {});

    // Closes the audio device once the queue has been silent a while.
    void release_if_quiet();
    // When release_if_quiet() next has something to do (the device is open):
    // a device sleeping in its key pump wakes up then to call it.
    std::optional<std::chrono::steady_clock::time_point> next_event() const;

    // False once the tones are known to go unheard (muted, or no device).
    bool audible() const { return !silent_; }
    // The sample rate of the device last opened (0 before the first tone).
    int sample_rate() const { return rate_; }

private:
    using Clock = std::chrono::steady_clock;

    // One tone as the audio callback sees it.
    struct Tone {
        double half_period;    // samples per half period of the square wave
        std::int64_t samples;  // samples left to play
    };

    static void fill_callback(void* self, std::uint8_t* stream, int bytes);
    void fill(std::int16_t* out, int count);
    bool open_device();
    void close_device();
    int pending_in_device();
    int pending_on_clock();

    struct Sdl;                 // SDL's audio functions, once loaded
    std::unique_ptr<Sdl> sdl_;
    bool silent_ = false;       // timing on the clock alone
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID while open, else 0
    int rate_ = 0;

    // The callback's queue (guarded by SDL's device lock).
    std::deque<Tone> tones_;
    double phase_ = 0;   // samples into the current half period
    bool high_ = true;   // which half of the square wave is playing

    // When each queued tone ends on the real clock (the silent timing).
    std::deque<Clock::time_point> ends_;
    Clock::time_point busy_until_{};  // when the last queued tone ends
};

}  // namespace console
