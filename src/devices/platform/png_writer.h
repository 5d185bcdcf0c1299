#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace devices::platform {

// Writes 0xAARRGGBB pixels as an 8-bit RGB PNG. Returns false with a reason in `error`.
bool write_png(const std::string& path, std::span<const std::uint32_t> pixels, int width, int height,
               std::string& error);

}  // namespace devices::platform
