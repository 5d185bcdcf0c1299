#include "devices/audio/sound_library.h"

namespace devices::audio {

// Beside the program, where the game's folder holds it.
const char* sdl_library_name() { return "SDL2.dll"; }

// Windows' sound libraries write nothing of their own.
void silence_sound_libraries() {}

}  // namespace devices::audio
