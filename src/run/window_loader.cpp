/*
 * Finds the window's shared library, loads it and calls its one looked-up function to create the
 * window. The first candidate file that exists decides the outcome: a failed load or a missing
 * symbol there returns at once, and later places are not tried. The window ends up owned by the
 * returned WindowLoad.
 */
#include "run/window_loader.h"

#include <filesystem>
#include <system_error>
#include <type_traits>
#include <vector>

#include "devices/platform/system.h"
#include "devices/window/window_module.h"

namespace run {

using namespace devices::window;

namespace {

// The module's folder, set by the build: relative to the installed program
// and as configured.
constexpr const char* kInstalledRelative = BC_MODULE_RELATIVE_DIR;
constexpr const char* kInstalledAbsolute = BC_MODULE_DIR;

// Candidates in order of preference; when the program's own path is unknown, only the configured
// folder is left.
std::vector<std::filesystem::path> module_places() {
    std::vector<std::filesystem::path> places;
    if (const auto program = devices::platform::program_file()) {
        const auto folder = program->parent_path();
        places.push_back(folder / kWindowModuleName);
        places.push_back((folder / kInstalledRelative / kWindowModuleName).lexically_normal());
    }
    places.push_back(std::filesystem::path(kInstalledAbsolute) / kWindowModuleName);
    return places;
}

// A path as the program's text: UTF-8 on every system.
std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace

WindowLoad load_window(const WindowOptions& options) {
    WindowLoad load;
    const auto places = module_places();
    for (const auto& place : places) {
        // With an error code, exists() does not throw on a filesystem error: a place that cannot
        // be examined is skipped like a missing one.
        std::error_code failed;
        if (!std::filesystem::exists(place, failed)) continue;
        // Never closed: the window's code runs until the program ends.
        void* module = devices::platform::load_library(place, load.error);
        if (!module) {
            load.error = "cannot load the window: " + load.error;
            return load;
        }
        const auto open = devices::platform::library_function_as<std::remove_pointer_t<OpenWindowFunction>>(
            module, kOpenWindowSymbol);
        if (!open) {
            load.error = "cannot load the window: " + utf8_of(place) + " has no " + kOpenWindowSymbol;
            return load;
        }
        // Set before the call, so a window that then fails to open is still reported as loaded.
        load.loaded = true;
        // Starts as an empty string, so copying it below is well defined even if the call writes
        // no message.
        char error[kWindowErrorSize] = "";
        load.window.reset(open(&options, error, sizeof error));
        if (!load.window) load.error = error;
        return load;
    }
    load.error = std::string("cannot load the window: no ") + kWindowModuleName + " beside the program or in " +
                 kInstalledAbsolute;
    return load;
}

}  // namespace run
