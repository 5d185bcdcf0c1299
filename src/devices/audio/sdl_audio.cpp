#include "devices/audio/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>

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
// How long the first tone waits for the device to open: long enough for a
// device that opens at once (a few milliseconds once SDL is loaded), short
// enough not to hold the game when one does not.
constexpr auto kOpenWait = std::chrono::milliseconds(20);
// How long the end of the run waits for the device to close (it plays out
// what it holds); one that stalled is left to the end of the process.
constexpr auto kCloseWait = std::chrono::milliseconds(200);
// A device whose callback has not run for this long (it runs every 10 ms or
// so) has stalled.
constexpr auto kStalledAfter = std::chrono::milliseconds(100);
// How often drain() looks around while it waits.
constexpr auto kDrainLook = std::chrono::milliseconds(50);

template <typename F>
bool find(void* library, const char* name, F*& function) {
    function = reinterpret_cast<F*>(library_function(library, name));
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
class ToneRing {
public:
    static constexpr std::size_t kCapacity = 1024;

    bool empty() const { return count_ == 0; }
    // False, with nothing queued, when the ring is full.
    bool push(const Tone& tone) {
        if (count_ == kCapacity) return false;
        slots_[(first_ + count_) % kCapacity] = tone;
        ++count_;
        return true;
    }
    Tone& front() { return slots_[first_]; }
    void pop() {
        first_ = (first_ + 1) % kCapacity;
        --count_;
    }
    void clear() { first_ = count_ = 0; }

private:
    std::array<Tone, kCapacity> slots_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace

// Guarded by `mutex`: the game's thread asks for the device (want), the
// audio thread opens and closes it (state), SDL's callback plays the tones.
// It lives as long as the audio thread, which may outlive the player when
// a stalled device holds it.
struct TonePlayer::Shared {
    enum class State { closed, opening, open, closing, failed };

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::closed;
    bool want_open = false;
    bool want_close = false;
    bool quit = false;
    bool finished = false;  // the audio thread is done
    bool given_up = false;  // the device stalled
    int rate = 0;           // the open device's sample rate

    ToneRing tones;
    double phase = 0;    // samples into the current half period
    bool high = true;    // which half of the square wave is playing
    // When the device last took sound, or tones began to wait for it.
    Clock::time_point progress{};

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

// The audio thread: loads SDL and tries its audio once (the first start of
// a driver is the slow one), then opens and closes the device as asked.
void run_audio(const std::shared_ptr<Shared>& shared) {
    std::optional<Sdl> sdl = Sdl::load();
    if (sdl && sdl->init_subsystem(SDL_INIT_AUDIO) == 0) sdl->quit_subsystem(SDL_INIT_AUDIO);
    std::unique_lock lock(shared->mutex);
    if (!sdl) shared->state = State::failed;
    SDL_AudioDeviceID device = 0;
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->quit || shared->want_open || shared->want_close; });
        if (shared->want_close || shared->quit || shared->state == State::failed) {
            shared->want_close = false;
            if (device != 0) {
                if (shared->state != State::failed) shared->state = State::closing;
                lock.unlock();
                close_device(*sdl, device);
                lock.lock();
                device = 0;
                if (shared->state != State::failed) shared->state = State::closed;
                // Tones queued meanwhile wait for the device to open again.
                shared->phase = 0;
                shared->high = true;
                shared->changed.notify_all();
            }
        }
        if (shared->quit) break;
        if (shared->want_open && shared->state == State::closed) {
            shared->want_open = false;
            shared->state = State::opening;
            lock.unlock();
            int rate = 0;
            const SDL_AudioDeviceID opened = open_device(*sdl, *shared, rate);
            lock.lock();
            device = opened;
            if (shared->state == State::opening) {
                shared->state = opened != 0 ? State::open : State::failed;
                shared->rate = rate;
                shared->progress = Clock::now();
            }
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
    shared->changed.notify_all();
    lock.unlock();
    // What SDL keeps for this thread (its error message) goes with it.
    if (sdl) sdl->tls_cleanup();
}

}  // namespace

TonePlayer::TonePlayer(bool mute) : silent_(mute) {}

TonePlayer::~TonePlayer() {
    if (!audio_thread_.joinable()) return;
    bool finished = false;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->quit = true;
        shared_->changed.notify_all();
        const State state = shared_->state;
        const bool active = state == State::opening || state == State::open || state == State::closing;
        const bool stalled = shared_->given_up || (active && Clock::now() - shared_->progress > kStalledAfter);
        finished = shared_->changed.wait_for(lock, stalled ? Clock::duration{} : kCloseWait,
                                             [&] { return shared_->finished; });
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
    if (!silent_ && !audio_thread_.joinable()) start_audio_thread();
}

void TonePlayer::start_audio_thread() {
    shared_ = std::make_shared<Shared>();
    audio_thread_ = std::thread(run_audio, shared_);
}

void TonePlayer::queue_tone(double frequency, double seconds) {
    const auto now = Clock::now();
    schedule_.queue(now, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
    if (silent_) return;
    prepare();
    std::unique_lock lock(shared_->mutex);
    // Queued first: the device's first buffer, as it opens, holds it.
    if (shared_->tones.empty()) shared_->progress = std::max(shared_->progress, now);
    shared_->tones.push({frequency, seconds});
    if (shared_->state == State::closed || shared_->state == State::closing) {
        shared_->want_open = true;
        shared_->changed.notify_all();
        // Whether the tones are heard is known once the device has opened.
        shared_->changed.wait_for(lock, kOpenWait, [&] {
            return shared_->state == State::open || shared_->state == State::failed;
        });
    }
    if (shared_->state == State::failed) {
        // No device: the tones go on silently, on the clock.
        silent_ = true;
        shared_->clear_tones();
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
    if (!shared_ || silent_) return;
    const auto now = Clock::now();
    std::unique_lock lock(shared_->mutex);
    const State state = shared_->state;
    if (state == State::closed || state == State::failed) return;
    if (!shared_->tones.empty()) {
        if (now - shared_->progress >= kStallLimit) give_up_device();
        return;
    }
    if (state == State::open && now >= schedule_.last_end() + kQuietBeforeClose) {
        shared_->want_close = true;
        shared_->changed.notify_all();
    }
}

// With the mutex held.
void TonePlayer::give_up_device() {
    shared_->state = State::failed;
    shared_->given_up = true;
    shared_->want_close = true;
    shared_->clear_tones();
    shared_->changed.notify_all();
    silent_ = true;
    say("the sound device stopped taking sound: the game goes on without it");
}

std::optional<Clock::time_point> TonePlayer::next_event() const {
    if (!shared_ || silent_) return std::nullopt;
    std::unique_lock lock(shared_->mutex);
    const State state = shared_->state;
    if (state == State::closed || state == State::failed) return std::nullopt;
    if (!shared_->tones.empty()) return shared_->progress + kStallLimit;
    if (state == State::open && !shared_->want_close) return schedule_.last_end() + kQuietBeforeClose;
    return std::nullopt;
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
