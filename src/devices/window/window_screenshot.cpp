#include "devices/window/window_screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/screen.h"
#include "devices/platform/output_file.h"
#include "devices/platform/png_writer.h"
#include "devices/platform/system.h"

namespace devices::window {

using namespace console;
using namespace devices::platform;

namespace {

// Screenshots go into the current folder as bulls-cows-YYYYMMDD-HHMMSS.png;
// more in the same second get "-2", "-3", ... up to this many in all.
constexpr const char* kScreenshotPrefix = "bulls-cows-";
constexpr const char* kScreenshotStamp = "%Y%m%d-%H%M%S";
constexpr int kScreenshotsPerSecond = 100;

std::string screenshot_name(const std::tm& local, int attempt) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, kScreenshotStamp, &local);
    std::string name = kScreenshotPrefix + std::string(stamp);
    if (attempt > 1) {
        name += '-';
        name += std::to_string(attempt);
    }
    return name + ".png";
}

// Creates the screenshot's file under the first free name of this second
// (never over an existing file) and returns that name.
std::optional<std::string> create_screenshot_file(std::string& error) {
    const std::time_t now = std::time(nullptr);
    const std::tm local = devices::platform::local_time(now);
    for (int attempt = 1; attempt <= kScreenshotsPerSecond; ++attempt) {
        const std::string name = screenshot_name(local, attempt);
        std::FILE* file = devices::platform::create_new_file(name);
        if (file) {
            std::fclose(file);
            return name;
        }
        if (errno != EEXIST) {
            error = cannot_write(name, std::strerror(errno));
            return std::nullopt;
        }
    }
    error = "too many screenshots in one second";
    return std::nullopt;
}

}  // namespace

bool is_screenshot_key(const SDL_Keysym& key) {
    if (key.scancode == SDL_SCANCODE_PRINTSCREEN) return true;
    return key.scancode == SDL_SCANCODE_S && (key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) != 0;
}

std::optional<std::string> save_screenshot(std::span<const std::uint32_t> pixels, int height, std::string& error) {
    auto name = create_screenshot_file(error);
    if (!name) return std::nullopt;
    if (!write_png(*name, pixels, kWidth, height, error)) {
        devices::platform::remove_file(*name);
        return std::nullopt;
    }
    return name;
}

}  // namespace devices::window
