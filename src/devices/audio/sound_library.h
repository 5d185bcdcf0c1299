#pragma once
// SDL's library as the audio thread loads it, and what the system's sound
// libraries beneath it need first: one file per system.

namespace devices::audio {

// SDL's library, by the name the system's loader finds it under.
const char* sdl_library_name();
// Keeps the sound libraries' own complaints (no sound card, say) off the
// terminal's screen, before SDL opens them: a game without sound just
// plays silently.
void silence_sound_libraries();

}  // namespace devices::audio
