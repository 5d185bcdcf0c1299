#pragma once
// The game is a flat set of steps, each a screen or a moment of the board.
// Each works on the one GameState (game/) through the console and names the
// step that follows; run_game() dispatches them.

#include <functional>

#include "console/console.h"
#include "game/game_state.h"

namespace screens {

using console::Colour;
using console::Console;
using console::Mode;
using game::FourDigits;
using game::GameState;
using game::kPositions;

// The steps, numbered: the number is also what the error report shows
// after " at pgm-ctr:" for a failure in that step.
enum class Step {
    start_up = 1,
    about_page,
    exit_countdown,
    farewell,
    level_menu,
    instruction_pages,
    registration,
    board,
    coin_toss,
    start_turns,
    opening_guess,
    reply_prompt,
    player_turn,
    turn_control,
    computer_turn,
    final_reveal,
    win_ending,
    loss_ending,
};

// Menus and pages.
Step start_up(GameState& g, Console& con);
Step about_page(GameState& g, Console& con);
Step exit_countdown(GameState& g, Console& con);
Step farewell(GameState& g, Console& con);
Step level_menu(GameState& g, Console& con);
Step instruction_pages(GameState& g, Console& con);
// The game.
Step registration(GameState& g, Console& con);
Step board(GameState& g, Console& con);
Step coin_toss(GameState& g, Console& con);
Step start_turns(GameState& g, Console& con);
Step opening_guess(GameState& g, Console& con);
Step reply_prompt(GameState& g, Console& con);
Step player_turn(GameState& g, Console& con);
Step turn_control(GameState& g, Console& con);
Step computer_turn(GameState& g, Console& con);
Step final_reveal(GameState& g, Console& con);
Step win_ending(GameState& g, Console& con);
Step loss_ending(GameState& g, Console& con);

// Runs the steps from start_up until the program ends (the farewell or the
// error report) and returns how it ended. Exceptions of devices (the end of
// a headless script) pass through. `on_step`, when set, hears of every step
// as it starts.
using StepObserver = std::function<void(Step)>;
console::ProgramEnd run_game(GameState& g, Console& con, const StepObserver& on_step = {});

}  // namespace screens
