// Scoring the player's guess against the secret, in bulls and cows.

#include "game/scoring.h"

namespace game {

namespace {

// Whether the secret holds the value at a position other than `position`.
bool found_elsewhere(const GameState& g, int position) {
    for (int k = 1; k <= kPositions; ++k) {
        if (k != position && g.guess[position] == g.secret[k]) return true;
    }
    return false;
}

}  // namespace

bool score_guess(GameState& g) {
    g.bulls = 0;
    g.cows = 0;
    for (int k = 1; k <= kPositions; ++k) {
        if (found_elsewhere(g, k)) g.cows = g.cows + 1;
    }
    for (int k = 1; k <= kPositions; ++k) {
        if (g.guess[k] == g.secret[k]) g.bulls = g.bulls + 1;
    }
    return g.guess == g.secret;
}

}  // namespace game
