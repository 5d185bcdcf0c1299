#include "devices/platform/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace console {

namespace {

// libpng's own write function reports a short write only as "Write Error":
// the system's reason is kept here, and the writing stops at once.
struct PngFile {
    std::FILE* file;
    int error = 0;  // errno of the first failed write
};

void write_data(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<PngFile*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, out->file) != length) {
        out->error = errno;
        png_error(png, "write");
    }
}

void flush_data(png_structp png) {
    auto* out = static_cast<PngFile*>(png_get_io_ptr(png));
    if (std::fflush(out->file) != 0) {
        out->error = errno;
        png_error(png, "flush");
    }
}

// Fills the PNG from the pixels; false when libpng stopped (a failed write,
// or out of memory).
bool write_rows(png_structp png, png_infop info, std::span<const std::uint32_t> pixels, int width, int height) {
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            row[x * 3] = static_cast<png_byte>(p >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

// Checked through to the file's close: a full disk shows there at the latest.
bool write_png(const std::string& path, std::span<const std::uint32_t> pixels, int width, int height,
               std::string& error) {
    const auto fail = [&](int reason) {
        error = "cannot write " + path + ": " + std::strerror(reason);
        return false;
    };
    PngFile out{std::fopen(path.c_str(), "wb")};
    if (!out.file) return fail(errno);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info) {
        png_set_write_fn(png, &out, &write_data, &flush_data);
        written = write_rows(png, info, pixels, width, height);
    }
    png_destroy_write_struct(&png, &info);
    if (!written) {
        std::fclose(out.file);
        return fail(out.error != 0 ? out.error : ENOMEM);
    }
    if (std::fflush(out.file) != 0 || std::ferror(out.file)) {
        const int reason = errno;
        std::fclose(out.file);
        return fail(reason);
    }
    if (std::fclose(out.file) != 0) return fail(errno);
    return true;
}

}  // namespace console
