/*
 * Copies the mute, colour and language settings out of the run's options and passes them to the
 * terminal device's own opener, whose result and error text go back unchanged.
 */
#include "devices/terminal/terminal_device.h"
#include "run/terminal_choice.h"

namespace run {

std::optional<std::string> terminal_missing() { return std::nullopt; }

std::unique_ptr<console::Device> open_terminal(const Options& options, std::string& error) {
    const devices::terminal::TerminalOptions terminal{options.mute, options.theme_colours, options.english,
                                                      options.vga_colours};
    return devices::terminal::open_terminal(terminal, error);
}

}  // namespace run
