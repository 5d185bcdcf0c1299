#include "devices/audio/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "console/fixed_ring.h"
#include "devices/audio/sound_library.h"
#include "devices/platform/say.h"
#include "devices/platform/system.h"

namespace devices::audio {

using namespace console;
using namespace devices::platform;

namespace {

using Clock = TonePlayer::Clock;

constexpr int kWantedRate = 48000;
// About 10 ms a buffer: a tone starts within a frame of its beep.
constexpr int kWantedBufferSamples = 512;
// A quarter of full scale: clearly heard, never harsh.
constexpr std::int16_t kAmplitude = 8000;
// The device is closed after this much silence.
constexpr auto kQuietBeforeClose = std::chrono::seconds(1);
// How long the end of the run waits for the device to close (it plays out
// what it holds); one that stalled is left to the end of the process.
constexpr auto kCloseWait = std::chrono::milliseconds(200);
// A device whose callback has not run for this long (it runs every 10 ms or
// so), or a call into SDL that has not come back, has stalled.
constexpr auto kStalledAfter = std::chrono::milliseconds(100);
// How often the game looks at a device that keeps it waiting: often while
// SDL loads or opens it (bells for the tones queued meanwhile wait on it),
// less while it holds tones.
constexpr auto kOpenLook = std::chrono::milliseconds(10);
constexpr auto kLook = std::chrono::milliseconds(50);
// A look this long after the one before counts nothing toward giving the
// device up: the game did not run meanwhile (the process was stopped), so
// it cannot tell what the device did.
constexpr auto kLookGap = std::chrono::milliseconds(300);
// How often drain() looks around while it waits.
constexpr auto kDrainLook = std::chrono::milliseconds(50);

template <typename F>
bool find(void* library, const char* name, F*& function) {
    function = library_function_as<F>(library, name);
    return function != nullptr;
}

// The SDL functions the player uses, from the library loaded at run time.
struct Sdl {
    decltype(&SDL_SetHint) set_hint = nullptr;
    decltype(&SDL_InitSubSystem) init_subsystem = nullptr;
    decltype(&SDL_QuitSubSystem) quit_subsystem = nullptr;
    decltype(&SDL_OpenAudioDevice) open_audio_device = nullptr;
    decltype(&SDL_CloseAudioDevice) close_audio_device = nullptr;
    decltype(&SDL_PauseAudioDevice) pause_audio_device = nullptr;
    decltype(&SDL_TLSCleanup) tls_cleanup = nullptr;

    // Nothing when SDL is not installed (the tones then go unheard). The
    // library stays loaded until the program ends (SDL keeps threads and
    // handlers of its own).
    static std::optional<Sdl> load() {
        silence_sound_libraries();
        std::string error;
        void* library = load_library(sdl_library_name(), error);
        if (!library) return std::nullopt;
        Sdl sdl;
        const bool found = find(library, "SDL_SetHint", sdl.set_hint) &&
                           find(library, "SDL_InitSubSystem", sdl.init_subsystem) &&
                           find(library, "SDL_QuitSubSystem", sdl.quit_subsystem) &&
                           find(library, "SDL_OpenAudioDevice", sdl.open_audio_device) &&
                           find(library, "SDL_CloseAudioDevice", sdl.close_audio_device) &&
                           find(library, "SDL_PauseAudioDevice", sdl.pause_audio_device) &&
                           find(library, "SDL_TLSCleanup", sdl.tls_cleanup);
        if (!found) return std::nullopt;
        // Our own SIGINT/SIGTERM handlers stay in place.
        sdl.set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        return sdl;
    }
};

// One tone as the audio callback sees it; counted in samples once the
// device's rate is known.
struct Tone {
    double frequency;
    double seconds;
    double half_period = 0;     // samples per half period of the square wave
    std::int64_t samples = -1;  // samples left to play (-1: not yet counted)
};

// The tones waiting for SDL's callback, in a ring of fixed size: the
// real-time callback only moves an index, it never frees memory (as a
// deque's pop may). A game never has this many tones waiting; were the ring
// full, a tone would go unheard, its time kept on the clock as ever.
using ToneRing = console::FixedRing<Tone, 1024>;

}  // namespace

// Guarded by `mutex`: the game's thread asks for the device (want), the
// audio thread opens and closes it (state), SDL's callback plays the tones.
// It lives as long as the audio thread, which may outlive the player when
// a stalled device holds it.
struct TonePlayer::Shared {
    // What the audio thread is doing: loading SDL and trying its audio once,
    // nothing, opening the device, playing, closing it; or no device works.
    enum class State { loading, closed, opening, open, closing, failed };

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::loading;
    bool want_open = false;
    bool want_close = false;
    bool quit = false;
    bool finished = false;  // the audio thread is done
    bool given_up = false;  // by the game, until the audio thread is back from SDL
    bool holds = false;     // counted in held_threads
    int rate = 0;           // the open device's sample rate

    ToneRing tones;
    double phase = 0;  // samples into the current half period
    bool high = true;  // which half of the square wave is playing
    // When the device last took sound, or the audio thread last called SDL.
    Clock::time_point progress = Clock::now();

    static void fill_callback(void* self, std::uint8_t* stream, int bytes) {
        static_cast<Shared*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                         bytes / static_cast<int>(sizeof(std::int16_t)));
    }
    void fill(std::int16_t* out, int count);
    void clear_tones() {
        tones.clear();
        phase = 0;
        high = true;
    }
};

namespace {

using Shared = TonePlayer::Shared;
using State = Shared::State;

// Audio threads a stalled sound device may hold for good: counted from when
// the game gives the device up, or a player ends without its thread, until
// the thread is back from SDL. Shared by the players, as such a thread
// outlives its own.
std::atomic<int> held_threads{0};

// With the mutex held.
void hold_process_end(Shared& shared) {
    if (shared.holds) return;
    shared.holds = true;
    ++held_threads;
}

// With the mutex held: the audio thread is back from SDL. A device given up
// meanwhile comes back unless no device works.
void back_from_sdl(Shared& shared) {
    if (shared.state != State::failed) shared.given_up = false;
    if (shared.holds) {
        shared.holds = false;
        --held_threads;
    }
}

// Opens the default device, paused; 0 when none opens.
SDL_AudioDeviceID open_device(const Sdl& sdl, Shared& shared, int& rate) {
    if (sdl.init_subsystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kWantedBufferSamples;
    want.callback = &Shared::fill_callback;
    want.userdata = &shared;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = sdl.open_audio_device(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        sdl.quit_subsystem(SDL_INIT_AUDIO);
        return 0;
    }
    rate = have.freq;
    return device;
}

// SDL lets the device play out what it holds before it is closed. The audio
// subsystem goes with it: its threads (device hotplug) have no reason to run
// while nothing sounds.
void close_device(const Sdl& sdl, SDL_AudioDeviceID device) {
    sdl.close_audio_device(device);
    sdl.quit_subsystem(SDL_INIT_AUDIO);
}

// Whether SDL's audio starts (the first start of a driver is the slow one).
bool audio_starts(const Sdl& sdl) {
    if (sdl.init_subsystem(SDL_INIT_AUDIO) != 0) return false;
    sdl.quit_subsystem(SDL_INIT_AUDIO);
    return true;
}

// The audio thread: loads SDL and tries its audio once, then opens and
// closes the device as asked. Each call into SDL is made without the mutex,
// its start noted in `progress`.
void run_audio(const std::shared_ptr<Shared>& shared) {
    const std::optional<Sdl> sdl = Sdl::load();
    const bool works = sdl && audio_starts(*sdl);
    std::unique_lock lock(shared->mutex);
    shared->state = works ? State::closed : State::failed;
    back_from_sdl(*shared);
    shared->changed.notify_all();
    SDL_AudioDeviceID device = 0;
    const auto call_sdl = [&](State state, const auto& call) {
        shared->state = state;
        shared->progress = Clock::now();
        lock.unlock();
        call();
        lock.lock();
        shared->progress = Clock::now();
    };
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->quit || shared->want_open || shared->want_close; });
        if (shared->want_close || shared->quit) {
            shared->want_close = false;
            if (device != 0) {
                call_sdl(State::closing, [&] { close_device(*sdl, device); });
                device = 0;
                shared->state = State::closed;
                back_from_sdl(*shared);
                // Tones queued meanwhile wait for the device to open again.
                shared->phase = 0;
                shared->high = true;
                shared->changed.notify_all();
            }
        }
        if (shared->quit) break;
        if (shared->want_open && shared->state == State::closed) {
            shared->want_open = false;
            int rate = 0;
            SDL_AudioDeviceID opened = 0;
            call_sdl(State::opening, [&] { opened = open_device(*sdl, *shared, rate); });
            device = opened;
            shared->state = opened != 0 ? State::open : State::failed;
            shared->rate = rate;
            // A device given up while it opened has come back: it stays open.
            shared->want_close = false;
            back_from_sdl(*shared);
            shared->changed.notify_all();
            if (device != 0) {
                lock.unlock();
                sdl->pause_audio_device(device, 0);
                lock.lock();
            }
        }
        shared->want_open = false;
    }
    shared->finished = true;
    back_from_sdl(*shared);
    shared->changed.notify_all();
    lock.unlock();
    // What SDL keeps for this thread (its error message) goes with it.
    if (sdl) sdl->tls_cleanup();
}

Clock::duration length_of(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

TonePlayer::TonePlayer(bool mute, Unheard unheard) : muted_(mute), silent_(mute), unheard_(std::move(unheard)) {}

TonePlayer::~TonePlayer() {
    if (!audio_thread_.joinable()) return;
    bool finished = false;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->quit = true;
        shared_->changed.notify_all();
        const bool busy = shared_->state != State::closed && shared_->state != State::failed;
        const bool stalled = shared_->given_up || (busy && Clock::now() - shared_->progress > kStalledAfter);
        finished = shared_->changed.wait_for(lock, stalled ? Clock::duration{} : kCloseWait,
                                             [&] { return shared_->finished; });
        if (!finished) hold_process_end(*shared_);
    }
    // A device that stalled holds the audio thread: it is left to the end
    // of the process, with what it shares.
    if (finished) {
        audio_thread_.join();
    } else {
        audio_thread_.detach();
    }
}

void TonePlayer::prepare() {
    if (!muted_ && !audio_thread_.joinable()) start_audio_thread();
}

void TonePlayer::start_audio_thread() {
    shared_ = std::make_shared<Shared>();
    last_look_ = Clock::now();
    audio_thread_ = std::thread(run_audio, shared_);
}

void TonePlayer::queue_tone(double frequency, double seconds) {
    release_if_quiet();  // what became of the device so far
    const auto now = Clock::now();
    const auto start = schedule_.queue(now, length_of(seconds));
    while (starts_.size() >= static_cast<std::size_t>(schedule_.pending(now))) starts_.pop_front();
    starts_.push_back(start);
    if (silent_) {
        if (unheard_) unheard_(start);
        return;
    }
    prepare();
    const std::lock_guard lock(shared_->mutex);
    shared_->tones.push({frequency, seconds});
    shared_->want_close = false;  // the silence is over
    if (shared_->state != State::open && shared_->state != State::opening) {
        shared_->want_open = true;
        shared_->changed.notify_all();
    }
}

int TonePlayer::tones_pending() { return schedule_.pending(Clock::now()); }

void TonePlayer::drain(const std::function<void()>& poll) {
    while (tones_pending() > 0) {
        if (poll) poll();
        std::this_thread::sleep_for(std::min<Clock::duration>(*schedule_.next_end() - Clock::now(), kDrainLook));
    }
    // The device runs a little behind the clock (it opened after the first
    // tone was queued): its last tone is heard to its end, unless it stalls.
    while (!silent_ && shared_) {
        if (poll) poll();
        release_if_quiet();
        std::unique_lock lock(shared_->mutex);
        if (shared_->tones.empty() || shared_->state != State::open) return;
        shared_->changed.wait_for(lock, kDrainLook);
    }
}

int TonePlayer::sample_rate() const {
    if (!shared_) return 0;
    const std::lock_guard lock(shared_->mutex);
    return shared_->rate;
}

void TonePlayer::release_if_quiet() {
    if (!shared_) return;
    const auto now = Clock::now();
    std::unique_lock lock(shared_->mutex);
    const State state = shared_->state;
    if (silent_) {
        if (shared_->given_up || state == State::failed) return;
        silent_ = false;
        waited_ = {};
        lock.unlock();
        say("the sound device takes sound again");
        return;
    }
    if (state == State::failed) {
        lock.unlock();
        go_silent(now);
        return;
    }
    // Loading, opening, or holding tones without taking any since the last look.
    const bool waiting = state == State::loading || state == State::opening ||
                         (!shared_->tones.empty() && shared_->progress < last_look_);
    const auto since_last_look = now - last_look_;
    last_look_ = now;
    if (!waiting) {
        waited_ = {};
    } else if (since_last_look <= kLookGap) {
        waited_ += since_last_look;
    }
    const bool opening = state == State::loading || state == State::opening;
    if (waited_ >= (opening ? kOpenLimit : kStallLimit)) {
        give_up_device(lock, now);
        return;
    }
    if (state == State::open && shared_->tones.empty() && now >= schedule_.last_end() + kQuietBeforeClose) {
        shared_->want_close = true;
        shared_->changed.notify_all();
    }
}

// The device keeps the game waiting: its tones go unheard from now on.
void TonePlayer::give_up_device(std::unique_lock<std::mutex>& lock, Clock::time_point now) {
    shared_->given_up = true;
    shared_->want_close = true;
    shared_->clear_tones();
    hold_process_end(*shared_);
    shared_->changed.notify_all();
    lock.unlock();
    say("the sound device stopped taking sound: the game goes on without it");
    go_silent(now);
}

// The tones not yet ended go unheard, each from its start (now, for the one
// sounding).
void TonePlayer::go_silent(Clock::time_point now) {
    silent_ = true;
    waited_ = {};
    const auto pending = static_cast<std::size_t>(schedule_.pending(now));
    while (starts_.size() > pending) starts_.pop_front();
    if (!unheard_) return;
    for (const auto start : starts_) unheard_(std::max(start, now));
}

std::optional<Clock::time_point> TonePlayer::next_event() const {
    if (!shared_ || silent_) return std::nullopt;
    const auto now = Clock::now();
    std::unique_lock lock(shared_->mutex);
    const State state = shared_->state;
    if (state == State::failed) return now;
    if (state == State::loading || state == State::opening) return now + kOpenLook;
    if (!shared_->tones.empty()) return now + kLook;
    if (state == State::open && !shared_->want_close) return schedule_.last_end() + kQuietBeforeClose;
    return std::nullopt;
}

void end_if_sound_holds(int status) {
    if (held_threads.load() == 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

// Runs on SDL's audio thread. Consecutive tones share one running square
// wave, so a tone that follows another joins it without a gap or a jump in
// phase.
void TonePlayer::Shared::fill(std::int16_t* out, int count) {
    const std::lock_guard lock(mutex);
    progress = Clock::now();
    int i = 0;
    while (i < count && !tones.empty()) {
        Tone& tone = tones.front();
        if (tone.samples < 0) {
            tone.half_period = rate / (2.0 * tone.frequency);
            tone.samples = std::llround(tone.seconds * rate);
        }
        for (; i < count && tone.samples > 0; ++i, --tone.samples) {
            out[i] = high ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
            phase += 1;
            if (phase >= tone.half_period) {
                phase -= tone.half_period;
                high = !high;
            }
        }
        if (tone.samples == 0) tones.pop();
    }
    if (tones.empty() && i > 0) {
        phase = 0;
        high = true;
        changed.notify_all();  // for drain()
    }
    std::fill(out + i, out + count, std::int16_t{0});
}

}  // namespace devices::audio
