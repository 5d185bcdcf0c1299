// The level menu and the two instruction pages.

#include <array>
#include <string_view>

#include "console/cp866.h"
#include "game/steps.h"

namespace game {

using namespace console::literals;

namespace {

constexpr auto kChooseLevel = "Выберите уровень игры:"_cp866;
constexpr auto kLevelEasy = "1.Легкий"_cp866;
constexpr auto kLevelMedium = "2.\x43редний"_cp866;  // \x43: a Latin C, which looks like the Cyrillic one
constexpr auto kLevelHard = "3.Тяжелый"_cp866;
constexpr auto kReadInstructions = "4.А может,для начала прочесть инструкцию?"_cp866;

constexpr float kTurnsEasy = 9;
constexpr float kTurnsMedium = 7;
constexpr float kTurnsHard = 4;

// Both pages: body lines of 35 characters at column 24, trailing blanks included.
constexpr int kPageColumn = 24;
constexpr int kPageFirstRow = 3;

constexpr auto kPageOneHeading = "Немного инструкций..."_cp866;
constexpr std::array<std::string_view, 21> kPageOne = {
    "За всеми инструкциями обращайтесь к"_cp866,
    "нашим Величайшим,Умнейшим и Добрей-"_cp866,
    "шим.Они знают,как играть в эту при-"_cp866,
    "кольную игрушку! А я,\x6b сожалению,не"_cp866,  // \x6b: a Latin k
    "умею.Но все-таки и им будет полезно"_cp866,
    "узнать,что:                        "_cp866,
    "-на сложном уровне я долго думаю..."_cp866,
    "-если  я называю  число  в  котором"_cp866,
    " есть коровы или быки, то в  ответе"_cp866,
    " надо написать, к примеру '11'  или"_cp866,
    " '31',в зависимости от того,сколько"_cp866,
    " я чего-нибудь угадал...           "_cp866,
    "-первая  цифра  означает количество"_cp866,
    " быков,вторая-коров...             "_cp866,
    "-если я чего-либо не угадал, то от-"_cp866,
    " сутствующую  позицию следует заме-"_cp866,
    " нить '0'...                       "_cp866,
    "-например '02' или '20'...         "_cp866,
    "-на  все Ваши  попытки угадать  мое"_cp866,
    " число,я буду отвечать Вам (нет, не"_cp866,
    " матом!)  например  так '2б1к', что"_cp866,
};

constexpr std::array<std::string_view, 10> kPageTwo = {
    " означает:2 быка,1 корова...       "_cp866,
    "-в остальном же - читайте мои сооб-"_cp866,
    " щения и Вы во всем разберетесь... "_cp866,
    "-если Вам все же что-то не понятно,"_cp866,
    " обращайтесь  к программеру, т.\x65. \x6b"_cp866,  // \x65, \x6b: a Latin e and k
    " Кваксычу...                       "_cp866,
    "-если Вы обнаружите в программе ка-"_cp866,
    " кие-либо глюки, то незамедлительно"_cp866,
    " сообщите о них тому же Кваксычу,он"_cp866,
    " их тут же исправит!!!             "_cp866,
};
constexpr auto kSignOff = "             ВАШ ГЛУПЫЙ КОМП."_cp866;

template <std::size_t N>
void print_page_body(Console& con, const std::array<std::string_view, N>& lines) {
    int row = kPageFirstRow;
    for (const std::string_view line : lines) print_line_at(con, row++, kPageColumn, line);
}

void show_level_menu(Console& con) {
    con.clear_screen();
    con.set_colour(Colour::green);
    print_line_at(con, 10, 27, kChooseLevel);
    con.set_colour(Colour::light_cyan);
    print_line_at(con, 12, 33, kLevelEasy);
    print_line_at(con, 14, 33, kLevelMedium);
    print_line_at(con, 16, 33, kLevelHard);
    con.set_colour(Colour::cyan);
    print_line_at(con, 20, 18, kReadInstructions);
}

void show_page_one(Console& con) {
    con.clear_screen();
    con.set_colour(Colour::light_red);
    print_line_at(con, 1, 32, kPageOneHeading);
    con.set_colour(Colour::cyan);
    print_page_body(con, kPageOne);
}

// Sets no colour: page one's cyan is still in force.
void show_page_two(Console& con) {
    con.clear_screen();
    print_page_body(con, kPageTwo);
    print_line_at(con, 15, kPageColumn, kSignOff);
}

}  // namespace

Step level_menu(GameState& g, Console& con) {
    show_level_menu(con);
    for (;;) {
        g.last_key = con.poll_key();
        if (g.last_key == "4") return Step::instruction_pages;
        if (g.last_key == "3") {
            g.turns_left = kTurnsHard;
            return Step::registration;
        }
        if (g.last_key == "2") {
            g.turns_left = kTurnsMedium;
            return Step::registration;
        }
        if (g.last_key == "1") {
            g.turns_left = kTurnsEasy;
            return Step::registration;
        }
        if (g.last_key == "q" || g.last_key == "Q") return Step::start_up;
    }
}

Step instruction_pages(GameState&, Console& con) {
    show_page_one(con);
    wait_for_key(con);
    show_page_two(con);
    wait_for_key(con);
    return Step::level_menu;
}

}  // namespace game
