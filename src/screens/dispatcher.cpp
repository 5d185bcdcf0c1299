/*
 * Runs the game as a state machine: each step function does its part and returns the step to run
 * next, and what must outlast a step is kept in the shared game state. The loop starts at start_up
 * and has no exit of its own. It ends when a ProgramEnd is thrown, which becomes the return value.
 */
#include "screens/steps.h"

#include <cstdlib>

namespace screens {

namespace {

using StepFunction = Step (*)(GameState&, Console&);

StepFunction function_of(Step step) {
    switch (step) {
        case Step::start_up: return start_up;
        case Step::about_page: return about_page;
        case Step::exit_countdown: return exit_countdown;
        case Step::farewell: return farewell;
        case Step::level_menu: return level_menu;
        case Step::instruction_pages: return instruction_pages;
        case Step::registration: return registration;
        case Step::board: return board;
        case Step::coin_toss: return coin_toss;
        case Step::start_turns: return start_turns;
        case Step::opening_guess: return opening_guess;
        case Step::reply_prompt: return reply_prompt;
        case Step::player_turn: return player_turn;
        case Step::turn_control: return turn_control;
        case Step::computer_turn: return computer_turn;
        case Step::final_reveal: return final_reveal;
        case Step::win_ending: return win_ending;
        case Step::loss_ending: return loss_ending;
    }
    // Reached only by a value that none of the cases names.
    std::abort();  // not a step
}

}  // namespace

console::ProgramEnd run_game(GameState& g, Console& con, const StepObserver& on_step) {
    Step step = Step::start_up;
    try {
        for (;;) {
            // Place and observer are set before the step runs, so both name the step about to
            // start.
            con.set_place(static_cast<int>(step));
            if (on_step) on_step(step);
            step = function_of(step)(g, con);
        }
    } catch (const console::ProgramEnd& end) {
        return end;
    }
}

}  // namespace screens
