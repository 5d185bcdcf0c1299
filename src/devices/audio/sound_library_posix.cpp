// ALSA's header needs va_list first.
#include <cstdarg>

#include <alsa/error.h>

#include <string>

#include "devices/audio/sound_library.h"
#include "devices/platform/system.h"

namespace devices::audio {

namespace {

// ALSA writes its complaints straight to standard error.
void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// PipeWire logs its warnings (a missing client.conf, no server) to standard
// error as SDL tries it. Initialised here first, with its log off: SDL's
// own initialisation then leaves the level as it is.
void silence_pipewire() {
    std::string error;
    void* pipewire = devices::platform::load_library("libpipewire-0.3.so.0", error);
    if (!pipewire) return;
    const auto init = devices::platform::library_function_as<void(int*, char***)>(pipewire, "pw_init");
    const auto set_level = devices::platform::library_function_as<void(int)>(pipewire, "pw_log_set_level");
    if (!init || !set_level) return;
    init(nullptr, nullptr);
    set_level(0);  // SPA_LOG_LEVEL_NONE
}

// Before SDL opens ALSA (if it uses it at all): ALSA's complaints are dropped.
void silence_alsa() {
    std::string error;
    void* alsa = devices::platform::load_library("libasound.so.2", error);
    if (!alsa) return;
    if (auto set =
            devices::platform::library_function_as<int(snd_lib_error_handler_t)>(alsa, "snd_lib_error_set_handler")) {
        set(&ignore_alsa_message);
    }
}

}  // namespace

const char* sdl_library_name() { return "libSDL2-2.0.so.0"; }

void silence_sound_libraries() {
    silence_alsa();
    silence_pipewire();
}

}  // namespace devices::audio
