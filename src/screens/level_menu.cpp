// The level menu and the instruction pages. Until they are built, the main
// menu's "1" leads nowhere: the menu is shown again.

#include "game/steps.h"

namespace game {

Step level_menu(GameState&, Console&) { return Step::start_up; }
Step instruction_pages(GameState&, Console&) { return Step::level_menu; }

}  // namespace game
