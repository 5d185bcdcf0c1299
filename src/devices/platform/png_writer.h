#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace devices::platform {

// 0xAARRGGBB pixels as the bytes of an 8-bit RGB PNG; nothing when libpng fails (out of memory).
std::optional<std::string> png_bytes(std::span<const std::uint32_t> pixels, int width, int height);

// Writes them as the file at `path`, whole or not at all. Returns false with a reason in `error`.
bool write_png(const std::string& path, std::span<const std::uint32_t> pixels, int width, int height,
               std::string& error);

}  // namespace devices::platform
