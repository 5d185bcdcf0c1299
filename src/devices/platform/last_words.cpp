// What an end with no way back to the run still writes (quit_signals.h).
#include <utility>

#include "devices/platform/quit_signals.h"

namespace devices::platform {

namespace {

std::function<void(int)> last_words_of_run;

}  // namespace

void set_last_words(std::function<void(int status)> last_words) { last_words_of_run = std::move(last_words); }

void give_last_words(int status) {
    if (last_words_of_run) std::exchange(last_words_of_run, {})(status);
}

}  // namespace devices::platform
