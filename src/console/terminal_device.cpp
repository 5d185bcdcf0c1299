#include "terminal_device.h"

namespace console {

std::unique_ptr<Device> open_terminal(const TerminalOptions&, std::string& error) {
    error = "the terminal display is not built yet";
    return nullptr;
}

}  // namespace console
