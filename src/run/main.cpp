// bulls-cows: reads the options, prepares the run they ask for (prepare.h)
// and runs it on the chosen device (run_session.h).

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "console/end.h"
#include "devices/platform/quit_signals.h"
#include "devices/platform/say.h"
#include "devices/platform/system.h"
#include "run/options.h"
#include "run/play.h"
#include "run/prepare.h"
#include "run/run_session.h"
#include "run/terminal_choice.h"

namespace {

using devices::platform::say;

// Writes `text` (the help, the version) on standard output, to the end;
// false, said in one line, when it cannot.
bool write_standard_output(std::string_view text, std::string_view what, bool closed) {
    errno = closed ? EBADF : 0;
    if (!closed && std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
        return true;
    }
    say("cannot write the " + std::string(what) + " to standard output: " + std::strerror(errno != 0 ? errno : EIO));
    return false;
}

int run_program(int argc, char** argv) {
    const devices::platform::ClosedStreams closed = devices::platform::prepare_standard_streams();
    const bool output_closed = closed[STDOUT_FILENO];
    // From here a quit signal ends the run through its devices, and a write
    // into a pipe nobody reads fails (said by its writer) rather than killing the program.
    devices::platform::watch_quit_signals();
    std::string error;
    const run::BuildHas build{.terminal = !run::terminal_missing(), .manual = BC_MANUAL};
    const auto options = run::parse_options(argc, argv, error);
    if (!options) {
        say(error);
        std::fputs(run::synopsis(build).c_str(), stderr);
        std::fputs("Try 'bulls-cows --help' for more.\n", stderr);
        return run::kUsageStatus;
    }
    if (options->help)
        return write_standard_output(run::help_text(build), "help", output_closed) ? 0 : run::kFailureStatus;
    if (options->version) {
        return write_standard_output("bulls-cows " BC_VERSION "\n", "version", output_closed) ? 0 : run::kFailureStatus;
    }
    run::Session session;
    if (const auto refused = run::prepare_run(*options, closed, session)) return *refused;
    return run::run_session(*options, session);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run_program(argc, argv);
    } catch (const console::ProgramEnd& end) {
        return end.status;  // a quit signal while the first line of an input was awaited
    }
}
