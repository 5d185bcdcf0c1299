#pragma once
// The window's screenshots: PNG files in the current folder, named after
// the second they were taken in, never over an existing file.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace devices::window {

// The window's own screenshot keys, which the game never sees: Print Screen,
// and Ctrl+Alt+S for desktops that keep Print Screen for themselves. The S
// goes by its place on the keyboard, so that it works in any layout.
bool is_screenshot_key(const SDL_Keysym& key);

// Writes the picture (640 wide, `height` high) as a PNG in the current
// folder; returns the file's name, or nothing with the reason in `error`
// (and no file left behind).
std::optional<std::string> save_screenshot(std::span<const std::uint32_t> pixels, int height, std::string& error);

}  // namespace devices::window
