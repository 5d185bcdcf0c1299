#pragma once
// Scoring the player's guess against the secret.

#include "game/game_state.h"

namespace game {

// Counts `bulls` and `cows` of `guess` against `secret`, writing nothing to
// the screen. Returns whether the guess won (all four positions equal): the
// player's turn then goes straight to the win, without the rest of the turn.
bool score_guess(GameState& g);

}  // namespace game
