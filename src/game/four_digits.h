#pragma once
// The generator of the computer's numbers: four pairwise different whole
// numbers, each near a digit of the player's number read backwards, with the
// chance generator reseeded from the clock before every position.

#include "console/console.h"
#include "game/game_state.h"

namespace game {

// What the seeds are made from: the player's number alone (the secret), or
// the player's number and the last reply (every computer guess).
enum class Variant { secret, guess };

// Reads player_number and, for a guess, reply; writes no field. Always
// returns four pairwise different positions.
FourDigits draw_four_digits(Variant variant, const GameState& g, console::Console& con);

}  // namespace game
