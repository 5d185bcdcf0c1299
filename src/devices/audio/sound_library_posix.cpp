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

}  // namespace

const char* sdl_library_name() { return "libSDL2-2.0.so.0"; }

void silence_sound_libraries() {
    std::string error;
    void* alsa = devices::platform::load_library("libasound.so.2", error);
    if (!alsa) return;
    using SetHandler = int (*)(snd_lib_error_handler_t);
    if (auto set = reinterpret_cast<SetHandler>(devices::platform::library_function(alsa, "snd_lib_error_set_handler"))) {
        set(&ignore_alsa_message);
    }
}

}  // namespace devices::audio
