#pragma once
// Set BC_LATENCY_LOG to a file name, and the window appends one line per key
// that changed the screen: the microseconds from taking the key to
// presenting its frame. Appended to, so that a script may empty the file
// while the game runs.

#include <cstdint>
#include <cstdio>
#include <string>

namespace devices::window {

class LatencyLog {
public:
    LatencyLog();
    ~LatencyLog();
    LatencyLog(const LatencyLog&) = delete;
    LatencyLog& operator=(const LatencyLog&) = delete;

    void key_taken();
    // A key the game took without changing the screen has no frame to wait for.
    void forget_key() { waiting_ = false; }
    void presented();

private:
    void say_failure() const;

    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t taken_ = 0;
    bool waiting_ = false;
};

}  // namespace devices::window
