#pragma once
// The PC-speaker tones through SDL audio: square waves queued one after the
// other and played in the background, gaplessly. Usable without a window
// (it opens SDL's audio subsystem alone).
//
// The game's thread never calls SDL: an audio thread of the player's own
// loads SDL (at run time, so that a run that never sounds never maps it and the
// libraries behind it), opens and closes the device. It starts once the
// first screen is shown (prepare()) and has SDL loaded and its audio tried
// once by the first tone, which then starts within a few milliseconds.
// A sound device that stops taking sound (a stalled sound server, a full
// pipe) or never answers (a server that takes the connection and says
// nothing) therefore holds only that thread: after kStallLimit without
// taking any, or kOpenLimit without opening, the player gives it up with
// one line and goes on silently, and the program ends without waiting for
// it. Only time the game itself saw pass counts: the player looks at a
// device that keeps it waiting every few tens of milliseconds, and a look
// long after the one before it (the process was stopped, SIGSTOP or
// Ctrl+Z) counts nothing. A device given up comes back once SDL returns
// from it, with a line of its own.
//
// The tones' timing is the real clock's: each tone "sounds" for its length
// whether it is heard or not, so tones_pending() and drain() behave the
// same muted, without a device and with one that stalls. Each tone that
// goes unheard (muted, no device, or a device given up while it waited or
// sounded) is handed to the `unheard` callback with when it starts, on the
// game's thread: the terminal rings its bell then.
//
// The device is opened at the first tone and closed again after a second
// of silence, so that a program waiting at a menu has no audio thread
// waking up; a device that calls `release_if_quiet()` from its key pump
// gets that. A device that fails to open leaves the player silent for the
// rest of the run.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "console/tone_schedule.h"

namespace devices::audio {

class TonePlayer {
public:
    using Clock = std::chrono::steady_clock;
    // How long a device may hold tones without taking any before it is given up.
    static constexpr auto kStallLimit = std::chrono::seconds(2);
    // How long loading SDL's audio or opening the device may take before it
    // is given up (a healthy one takes milliseconds).
    static constexpr auto kOpenLimit = std::chrono::seconds(1);
    // Called with when a tone that goes unheard starts (now, for one that
    // sounds already).
    using Unheard = std::function<void(Clock::time_point start)>;

    explicit TonePlayer(bool mute, Unheard unheard = {});
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    // Loads SDL's audio in the background, for the first tone to come on
    // time; the devices call it once their first screen shows.
    void prepare();

    // Queues one tone after those already queued (or sounding).
    void queue_tone(double frequency, double seconds);
    // Tones queued and not yet finished, the one sounding included.
    int tones_pending();
    // Waits until every queued tone has played; calls `poll` at least every
    // kDrainLook (the devices end the run there on a quit signal).
    void drain(const std::function<void()>& poll = {});

    // Looks at the device: closes it once the queue has been silent a
    // while, gives up one that keeps the game waiting, takes back one that
    // came back.
    void release_if_quiet();
    // When release_if_quiet() next has something to do (the device is open,
    // or keeps the game waiting): a device sleeping in its key pump wakes up
    // then to call it.
    std::optional<Clock::time_point> next_event() const;

    // False once the tones are known to go unheard (muted, no device, or
    // one given up).
    bool audible() const { return !silent_; }
    // The sample rate of the device last opened (0 before it opened).
    int sample_rate() const;

    // What the game's thread, the audio thread and SDL's callback share
    // (its own source only).
    struct Shared;

private:
    void start_audio_thread();
    void give_up_device(std::unique_lock<std::mutex>& lock, Clock::time_point now);
    void go_silent(Clock::time_point now);

    const bool muted_;
    bool silent_;  // timing on the clock alone
    Unheard unheard_;
    std::shared_ptr<Shared> shared_;
    std::thread audio_thread_;

    // When each queued tone ends on the real clock, and when those not yet
    // ended start.
    console::ToneSchedule<Clock::time_point, Clock::duration> schedule_;
    std::deque<Clock::time_point> starts_;
    // How long the device has kept the game waiting, as the game's looks
    // saw it, and when it last looked.
    Clock::duration waited_{};
    Clock::time_point last_look_{};
};

// Where a sound device that stopped still holds a thread in the sound
// library (a player gave it up, or ended without it), the process ends here
// with `status`, its standard streams flushed: exit() would flush every
// stdio stream, the sound library's own among them, and wait for the device
// as long as it stalls. Returns otherwise.
void end_if_sound_holds(int status);

}  // namespace devices::audio
