/*
 * Encodes packed 32-bit pixels as a PNG in memory with libpng, then hands the finished bytes on to
 * be written as a file. The output callback appends to a string reached through libpng's io
 * pointer, so the file is not touched until encoding has succeeded. An error inside libpng jumps
 * back to the setjmp in png_bytes, which frees the structs and returns nothing.
 */
#include "devices/platform/png_writer.h"

#include <png.h>

#include <vector>

#include "devices/platform/output_file.h"

namespace devices::platform {

namespace {

std::string& bytes_of(png_structp png) { return *static_cast<std::string*>(png_get_io_ptr(png)); }

void write_bytes(png_structp png, png_bytep bytes, png_size_t count) {
    bytes_of(png).append(reinterpret_cast<const char*>(bytes), count);
}

// Given although empty: without one libpng uses its default flush, which takes the io pointer for
// a FILE*.
void flush_bytes(png_structp) {}

// libpng's own messages would go to standard error: the failure is said once, by the caller.
void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

}  // namespace

std::optional<std::string> png_bytes(std::span<const std::uint32_t> pixels, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::nullopt;
    }
    // This and `row` are built before setjmp, so a jump back skips neither's destructor.
    std::string bytes;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(png, &bytes, write_bytes, flush_bytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows lie end to end without padding, so `pixels` must hold at least width * height
            // values. From 0xFF102030 the bytes 0x10, 0x20, 0x30 are kept and the alpha is
            // dropped.
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            row[x * 3] = static_cast<png_byte>(p >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

bool write_png(const std::string& path, std::span<const std::uint32_t> pixels, int width, int height,
               std::string& error) {
    const auto bytes = png_bytes(pixels, width, height);
    if (!bytes) {
        error = cannot_write(path, "out of memory");
        return false;
    }
    return write_whole_file(path, *bytes, error);
}

}  // namespace devices::platform
