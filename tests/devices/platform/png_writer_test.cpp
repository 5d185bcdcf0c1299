// Writing a PNG is checked through to the file's close: a full disk or a
// missing folder is a failure that names the file and the reason.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "devices/platform/png_writer.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

TEST(PngWriter, AFailedWriteSaysWhichFileAndWhy) {
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0xFF5555FF);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {"/dev/full", "cannot write /dev/full: No space left on device"},
        {"/nonexistent/shot.png", "cannot write /nonexistent/shot.png: No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(devices::platform::write_png(c.path, pixels, kWidth, kHeight, error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
    const auto path = std::filesystem::temp_directory_path() / ("bc-png-" + std::to_string(getpid()) + ".png");
    std::string error;
    EXPECT_TRUE(devices::platform::write_png(path, pixels, kWidth, kHeight, error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}

}  // namespace
