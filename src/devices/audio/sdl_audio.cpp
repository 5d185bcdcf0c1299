#include "devices/audio/sdl_audio.h"

#include <SDL.h>
#include <alsa/error.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace console {

namespace {

constexpr int kWantedRate = 48000;
// About 10 ms a buffer: a tone starts within a frame of its beep.
constexpr int kWantedBufferSamples = 512;
// A quarter of full scale: clearly heard, never harsh.
constexpr std::int16_t kAmplitude = 8000;
// The device is closed after this much silence.
constexpr auto kQuietBeforeClose = std::chrono::seconds(1);
// How often drain() looks at the queue.
constexpr auto kDrainStep = std::chrono::milliseconds(5);

// The libraries opened at the first tone. They stay loaded until the
// program ends (SDL keeps threads and handlers of its own).
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
constexpr const char* kAlsaLibrary = "libasound.so.2";

// ALSA writes its complaints (no sound card, say) straight to standard
// error, where they would land on the terminal's screen; a game without
// sound just plays silently, so they are dropped.
void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// Before SDL opens ALSA (if it uses it at all): ALSA's complaints are dropped.
void silence_alsa() {
    void* alsa = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using SetHandler = int (*)(snd_lib_error_handler_t);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignore_alsa_message);
}

template <typename F>
bool find(void* library, const char* name, F*& function) {
    function = reinterpret_cast<F*>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

// The SDL functions the player uses, from the library loaded at run time.
struct TonePlayer::Sdl {
    decltype(&SDL_SetHint) set_hint = nullptr;
    decltype(&SDL_InitSubSystem) init_subsystem = nullptr;
    decltype(&SDL_QuitSubSystem) quit_subsystem = nullptr;
    decltype(&SDL_OpenAudioDevice) open_audio_device = nullptr;
    decltype(&SDL_CloseAudioDevice) close_audio_device = nullptr;
    decltype(&SDL_PauseAudioDevice) pause_audio_device = nullptr;
    decltype(&SDL_LockAudioDevice) lock_audio_device = nullptr;
    decltype(&SDL_UnlockAudioDevice) unlock_audio_device = nullptr;

    // Nothing when SDL is not installed (the tones then go unheard).
    static std::unique_ptr<Sdl> load() {
        void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        auto sdl = std::make_unique<Sdl>();
        const bool found = find(library, "SDL_SetHint", sdl->set_hint) &&
                           find(library, "SDL_InitSubSystem", sdl->init_subsystem) &&
                           find(library, "SDL_QuitSubSystem", sdl->quit_subsystem) &&
                           find(library, "SDL_OpenAudioDevice", sdl->open_audio_device) &&
                           find(library, "SDL_CloseAudioDevice", sdl->close_audio_device) &&
                           find(library, "SDL_PauseAudioDevice", sdl->pause_audio_device) &&
                           find(library, "SDL_LockAudioDevice", sdl->lock_audio_device) &&
                           find(library, "SDL_UnlockAudioDevice", sdl->unlock_audio_device);
        if (!found) return nullptr;
        return sdl;
    }
};

TonePlayer::TonePlayer(bool mute) : silent_(mute) {}

TonePlayer::~TonePlayer() { close_device(); }

bool TonePlayer::open_device() {
    if (!sdl_) {
        silence_alsa();
        sdl_ = Sdl::load();
        if (!sdl_) return false;
    }
    // Our own SIGINT/SIGTERM handlers stay in place.
    sdl_->set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl_->init_subsystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kWantedBufferSamples;
    want.callback = &TonePlayer::fill_callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = sdl_->open_audio_device(nullptr, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        sdl_->quit_subsystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    sdl_->pause_audio_device(device_, 0);
    return true;
}

// SDL lets the device play out what it holds before it is closed. The audio
// subsystem goes with it: its threads (device hotplug) have no reason to run
// while nothing sounds.
void TonePlayer::close_device() {
    if (device_ == 0) return;
    sdl_->close_audio_device(device_);
    sdl_->quit_subsystem(SDL_INIT_AUDIO);
    device_ = 0;
    tones_.clear();
    phase_ = 0;
    high_ = true;
}

void TonePlayer::queue_tone(double frequency, double seconds) {
    const auto now = Clock::now();
    const auto start = std::max(now, busy_until_);
    busy_until_ = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    ends_.push_back(busy_until_);
    if (silent_) return;
    if (device_ == 0 && !open_device()) {
        // No device: the tones go on silently, on the clock.
        silent_ = true;
        return;
    }
    const Tone tone{rate_ / (2.0 * frequency), std::llround(seconds * rate_)};
    sdl_->lock_audio_device(device_);
    tones_.push_back(tone);
    sdl_->unlock_audio_device(device_);
}

int TonePlayer::pending_in_device() {
    if (device_ == 0) return 0;
    sdl_->lock_audio_device(device_);
    const int n = static_cast<int>(tones_.size());
    sdl_->unlock_audio_device(device_);
    return n;
}

int TonePlayer::pending_on_clock() {
    const auto now = Clock::now();
    while (!ends_.empty() && ends_.front() <= now) ends_.pop_front();
    return static_cast<int>(ends_.size());
}

int TonePlayer::tones_pending() {
    const int on_clock = pending_on_clock();
    return silent_ ? on_clock : pending_in_device();
}

void TonePlayer::drain(const std::function<void()>& poll) {
    while (tones_pending() > 0) {
        if (poll) poll();
        std::this_thread::sleep_for(kDrainStep);
    }
    close_device();
}

void TonePlayer::release_if_quiet() {
    if (device_ == 0 || Clock::now() < busy_until_ + kQuietBeforeClose) return;
    if (pending_in_device() == 0) close_device();
}

std::optional<std::chrono::steady_clock::time_point> TonePlayer::next_event() const {
    if (device_ == 0) return std::nullopt;
    // Not in the past: a device that still plays when it is due looks again shortly.
    return std::max(busy_until_ + kQuietBeforeClose, Clock::now() + kDrainStep);
}

void TonePlayer::fill_callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<TonePlayer*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                         bytes / static_cast<int>(sizeof(std::int16_t)));
}

// Runs on SDL's audio thread with the device locked. Consecutive tones share
// one running square wave, so a tone that follows another joins it without a
// gap or a jump in phase.
void TonePlayer::fill(std::int16_t* out, int count) {
    int i = 0;
    while (i < count && !tones_.empty()) {
        Tone& tone = tones_.front();
        for (; i < count && tone.samples > 0; ++i, --tone.samples) {
            out[i] = high_ ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
            phase_ += 1;
            if (phase_ >= tone.half_period) {
                phase_ -= tone.half_period;
                high_ = !high_;
            }
        }
        if (tone.samples == 0) tones_.pop_front();
    }
    if (tones_.empty()) {
        phase_ = 0;
        high_ = true;
    }
    std::fill(out + i, out + count, std::int16_t{0});
}

}  // namespace console
