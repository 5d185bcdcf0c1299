// Start-up with the main menu, the about page, the exit countdown and the farewell.

#include <array>
#include <string_view>

#include "console/cp866.h"
#include "screens/board.h"
#include "screens/lines.h"
#include "screens/steps.h"

namespace screens {

using namespace console::literals;

namespace {

constexpr auto kMenuPlay = "1.Начать Игру!"_cp866;
constexpr auto kMenuAbout = "  2.Об Игре"_cp866;
constexpr auto kMenuExit = "3.Выход в DOS."_cp866;  // "DOS" in Latin letters
constexpr auto kAboutHeading = " Об Игре."_cp866;
constexpr auto kAreYouSure = "Вы Уверены?"_cp866;
constexpr auto kFarewell = "Брумзель.Lumo.1998"_cp866;

// The credits: one text in a block 28 columns wide at column 25, rows 12 to 20.
constexpr std::array<std::string_view, 9> kCredits = {
    "Эту игру написал  Кваксыч из"_cp866,
    "команды  Брумзель  в  городе"_cp866,
    "Lumo зимой 1998 года,  в пе-"_cp866,
    "рерывах  между  лекциями  и "_cp866,
    "сессией.Она посвящается всем"_cp866,
    "друзьям,  которые еще не за-"_cp866,
    "были, как весело было искать"_cp866,
    "быков и коров на  переменах,"_cp866,
    "    и их верному КОМПУ!!"_cp866,
};

constexpr int kCountdownFrom = 7;
constexpr long kCountdownPauseSteps = 100000;

}  // namespace

Step start_up(GameState& g, Console& con) {
    con.clear_screen();
    con.reseed(con.clock_seconds());
    con.set_screen_mode(Mode::graphics);
    g.computer_row = kListTopRow;
    g.player_row = kListTopRow;
    g.computer_col = kComputerListCol;
    g.player_col = kPlayerListCol;
    print_line_at(con, 12, 30, kMenuPlay);
    print_line_at(con, 14, 30, kMenuAbout);
    print_line_at(con, 16, 30, kMenuExit);
    for (;;) {
        g.last_key = con.poll_key();
        if (g.last_key == "3") return Step::exit_countdown;
        if (g.last_key == "2") return Step::about_page;
        if (g.last_key == "1") return Step::level_menu;
    }
}

Step about_page(GameState&, Console& con) {
    con.clear_screen();
    con.set_colour(Colour::light_cyan);
    print_line_at(con, 10, 34, kAboutHeading);
    con.set_colour(Colour::cyan);
    int row = 12;
    for (const std::string_view line : kCredits) print_line_at(con, row++, 25, line);
    wait_for_key(con);
    return Step::start_up;
}

Step exit_countdown(GameState& g, Console& con) {
    con.clear_screen();
    con.set_colour(Colour::white);
    print_line_at(con, 14, 30, kAreYouSure);
    g.countdown = kCountdownFrom;
    for (;;) {
        con.set_cursor(14, 41);
        con.beep();
        con.set_colour(Colour::light_red);
        con.print_number(g.countdown);
        con.end_line();
        con.idle_steps(kCountdownPauseSteps);
        if (!con.poll_key().empty()) return Step::start_up;
        if (g.countdown == 0) return Step::farewell;
        g.countdown = g.countdown - 1;
    }
}

Step farewell(GameState&, Console& con) {
    con.clear_screen();
    con.set_screen_mode(Mode::text);
    print_line_at(con, 1, 1, kFarewell);
    wait_for_key(con);
    con.end_program(0);
}

}  // namespace screens
