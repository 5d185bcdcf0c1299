#include "run/terminal_choice.h"

namespace run {

// The console of Windows is not one of the game's terminals (yet).
std::optional<std::string> terminal_missing() {
    return "this build plays in a window or headless (--headless): it has no --terminal";
}

std::unique_ptr<console::Device> open_terminal(const Options&, std::string& error) {
    error = *terminal_missing();
    return nullptr;
}

}  // namespace run
