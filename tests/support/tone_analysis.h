// Reading back the tones SDL's disk audio driver wrote: the 16-bit mono
// samples of the file and the stretches of sound in them. Shared by
// window_check (the window tests) and the tone player's unit tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tone_analysis {

inline std::vector<std::int16_t> read_samples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

// A stretch of non-zero samples (first sample and length) and the sign changes in it.
struct Stretch {
    std::size_t start = 0, length = 0, flips = 0;
    std::size_t first_flip = 0, last_flip = 0;
    // Whole periods between the first and the last sign change, over their time.
    double frequency(double rate) const {
        return static_cast<double>(flips - 1) / 2 / (static_cast<double>(last_flip - first_flip) / rate);
    }
};

inline std::vector<Stretch> sounding_stretches(const std::vector<std::int16_t>& s) {
    std::vector<Stretch> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == 0) continue;
        if (out.empty() || i > out.back().start + out.back().length) {
            out.push_back({i, 0, 0});
        } else if ((s[i] > 0) != (s[i - 1] > 0)) {
            if (out.back().flips++ == 0) out.back().first_flip = i;
            out.back().last_flip = i;
        }
        out.back().length = i + 1 - out.back().start;
    }
    return out;
}

}  // namespace tone_analysis
