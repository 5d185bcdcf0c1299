#pragma once
// The terminal device, where this build has one: terminal_posix.cpp opens
// it, terminal_windows.cpp says the Windows build plays in a window or
// headless.

#include <memory>
#include <optional>
#include <string>

#include "console/device.h"
#include "run/options.h"

namespace run {

// Why this build cannot play in a terminal; nothing where it can.
std::optional<std::string> terminal_missing();
// The terminal device; nothing, with the reason in `error`, when it cannot open.
std::unique_ptr<console::Device> open_terminal(const Options& options, std::string& error);

}  // namespace run
