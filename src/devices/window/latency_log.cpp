/*
 * Measures the time from a key to the next presented frame and appends it to a file; a null file_
 * turns the measuring off.
 */
#include "devices/window/latency_log.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "devices/platform/output_file.h"
#include "devices/platform/say.h"

namespace devices::window {

using namespace devices::platform;

namespace {

constexpr const char* kLatencyLogVariable = "BC_LATENCY_LOG";

}  // namespace

LatencyLog::LatencyLog() {
    const char* path = std::getenv(kLatencyLogVariable);
    if (!path || !*path) return;
    path_ = path;
    file_ = std::fopen(path, "a");
    if (!file_) say_failure();
}

LatencyLog::~LatencyLog() {
    if (file_) std::fclose(file_);
}

void LatencyLog::key_taken() {
    // While one key waits, later keys keep its start time, so the line tells the longest wait.
    if (file_ && !waiting_) {
        taken_ = SDL_GetPerformanceCounter();
        waiting_ = true;
    }
}

void LatencyLog::presented() {
    if (!file_ || !waiting_) return;
    // Ticks over ticks per second: 24000 at 10000000 gives 2400.
    const double us = 1e6 * static_cast<double>(SDL_GetPerformanceCounter() - taken_) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    waiting_ = false;
    // The failure is told before fclose can change errno; clearing file_ prevents a second close.
    if (std::fprintf(file_, "%.0f\n", us) < 0 || std::fflush(file_) != 0) {
        say_failure();
        std::fclose(file_);
        file_ = nullptr;
    }
}

void LatencyLog::say_failure() const { say(cannot_write(path_, std::strerror(errno))); }

}  // namespace devices::window
