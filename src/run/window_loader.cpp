/*
 * Finds the window module on disk, loads it and has it open a window. The places are tried in
 * order, and the first one where the file exists settles the outcome, good or bad. A failure comes
 * back as text in the result's error field.
 */
#include "run/window_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "devices/window/window_module.h"

namespace run {

using namespace devices::window;

namespace {

// The module's folder, set by the build: relative to the installed program
// and as configured.
constexpr const char* kInstalledRelative = BC_MODULE_RELATIVE_DIR;
constexpr const char* kInstalledAbsolute = BC_MODULE_DIR;

std::vector<std::filesystem::path> module_places() {
    std::vector<std::filesystem::path> places;
    // With an error code the call does not throw: if the link cannot be read, only the configured
    // place is left.
    std::error_code failed;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
        const auto folder = program.parent_path();
        places.push_back(folder / kWindowModuleName);
        // Normalising resolves any "..": /opt/bin with ../lib becomes /opt/lib.
        places.push_back((folder / kInstalledRelative / kWindowModuleName).lexically_normal());
    }
    places.push_back(std::filesystem::path(kInstalledAbsolute) / kWindowModuleName);
    return places;
}

}  // namespace

WindowLoad load_window(const WindowOptions& options) {
    WindowLoad load;
    const auto places = module_places();
    for (const auto& place : places) {
        // Only a missing file moves the search on; one that exists but fails to load is reported.
        if (access(place.c_str(), F_OK) != 0) continue;
        // Never closed: the window's code runs until the program ends.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            load.error = std::string("cannot load the window: ") + dlerror();
            return load;
        }
        const auto open = reinterpret_cast<OpenWindowFunction>(dlsym(module, kOpenWindowSymbol));
        if (!open) {
            load.error = "cannot load the window: " + place.string() + " has no " + kOpenWindowSymbol;
            return load;
        }
        // Set before the window is opened, so a window that fails to open still counts as loaded.
        load.loaded = true;
        const BullsCowsWindowOptions wanted{options.scale, options.fullscreen ? 1 : 0, options.mute ? 1 : 0,
                                            options.english ? 1 : 0};
        // Starts as an empty string, so it can be read even if nothing is written to it.
        char error[kWindowErrorSize] = "";
        load.window.reset(static_cast<Window*>(open(&wanted, error, sizeof error)));
        if (!load.window) load.error = error;
        return load;
    }
    load.error = std::string("cannot load the window: no ") + kWindowModuleName + " beside the program or in " +
                 kInstalledAbsolute;
    return load;
}

}  // namespace run
