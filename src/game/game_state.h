#pragma once
// Every variable of the game, in one record that lives for the whole run.
// All numbers are 32-bit floats, 0 at start; both texts start empty.

#include <array>
#include <string>

namespace game {

inline constexpr int kPositions = 4;

// One T for each of the four positions, numbered 1 to 4 from the left.
template <typename T>
struct ByPosition {
    std::array<T, kPositions> values{};

    T& operator[](int position) { return values[static_cast<std::size_t>(position - 1)]; }
    const T& operator[](int position) const { return values[static_cast<std::size_t>(position - 1)]; }
    bool operator==(const ByPosition&) const = default;
};

// Four numeric positions.
using FourDigits = ByPosition<float>;

struct GameState {
    std::string player_name;  // code page 866
    std::string last_key;
    FourDigits player_number;
    FourDigits secret;
    FourDigits guess;
    FourDigits computer_guess;
    float bulls = 0;
    float cows = 0;
    float computer_starts = 0;
    float reply = 0;
    float coin = 0;
    float turns_left = 0;
    float computer_row = 0;
    float computer_col = 0;
    float player_row = 0;
    float player_col = 0;
    float countdown = 0;
};

}  // namespace game
