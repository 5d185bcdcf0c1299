// Steps of the game still to be built: each goes back to the main menu.

#include "game/steps.h"

namespace game {

Step registration(GameState&, Console&) { return Step::start_up; }
Step board(GameState&, Console&) { return Step::start_up; }
Step coin_toss(GameState&, Console&) { return Step::start_up; }
Step start_turns(GameState&, Console&) { return Step::start_up; }
Step opening_guess(GameState&, Console&) { return Step::start_up; }
Step reply_prompt(GameState&, Console&) { return Step::start_up; }
Step player_turn(GameState&, Console&) { return Step::start_up; }
Step turn_control(GameState&, Console&) { return Step::start_up; }
Step computer_turn(GameState&, Console&) { return Step::start_up; }
Step final_reveal(GameState&, Console&) { return Step::start_up; }
Step win_ending(GameState&, Console&) { return Step::start_up; }
Step loss_ending(GameState&, Console&) { return Step::start_up; }

}  // namespace game
