#pragma once
// The level menu's and the instruction pages' texts (code page 866), for
// the screens that show them and the tests that check where they stand.

#include <array>
#include <string_view>

#include "console/cp866.h"

namespace screens::level_menu_texts {

using namespace console::literals;

inline constexpr auto kChooseLevel = "Выберите уровень игры:"_cp866;
inline constexpr auto kLevelEasy = "1.Легкий"_cp866;
inline constexpr auto kLevelMedium = "2.\x43редний"_cp866;  // \x43: a Latin C, which looks like the Cyrillic one
inline constexpr auto kLevelHard = "3.Тяжелый"_cp866;
inline constexpr auto kReadInstructions = "4.А может,для начала прочесть инструкцию?"_cp866;

inline constexpr auto kPageOneHeading = "Немного инструкций..."_cp866;
inline constexpr std::array<std::string_view, 21> kPageOne = {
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

inline constexpr std::array<std::string_view, 10> kPageTwo = {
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
inline constexpr auto kSignOff = "             ВАШ ГЛУПЫЙ КОМП."_cp866;

}  // namespace screens::level_menu_texts
