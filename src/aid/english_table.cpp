// The game's texts and their English. The Russian is written as the game
// writes it, byte for byte (the Latin look-alike letters as escapes), so
// that it can be found on the screen; the English keeps the meaning and the
// tone, the jokes and the bluster too.

#include "aid/english_table.h"

#include <array>

#include "console/console.h"
#include "console/cp866.h"

namespace aid {

using namespace console::literals;

namespace {

constexpr std::array kTexts = {
    // The main menu, the about page, the exit countdown, the farewell.
    Text{"1.Начать Игру!"_cp866, "1.Start the Game!"},
    Text{"  2.Об Игре"_cp866, "2.About the Game"},
    Text{"3.Выход в DOS."_cp866, "3.Exit to DOS."},
    Text{" Об Игре."_cp866, "About the Game."},
    Text{"Вы Уверены?"_cp866, "Are You Sure?"},
    Text{"Брумзель.Lumo.1998"_cp866, "Brumzel.Lumo.1998"},
    // The level menu and the instruction pages' headings.
    Text{"Выберите уровень игры:"_cp866, "Choose the level of the game:"},
    Text{"1.Легкий"_cp866, "1.Easy"},
    Text{"2.\x43редний"_cp866, "2.Medium"},
    Text{"3.Тяжелый"_cp866, "3.Hard"},
    Text{"4.А может,для начала прочесть инструкцию?"_cp866, "4.Or maybe read the instructions first?"},
    Text{"Немного инструкций..."_cp866, "A few instructions..."},
    Text{"             ВАШ ГЛУПЫЙ КОМП."_cp866, "YOUR STUPID COMP."},
    // Registration.
    Text{"С кем же я сегодня играю? Введите имя (свое!):"_cp866,
         "Who am I playing with today? Type your name (your own!):"},
    Text{"А теперь,пожалуйста,скажите Ваше число:"_cp866, "And now,please,tell me Your number:"},
    Text{"Первая цифра:"_cp866, "First digit:"},
    Text{"Вторая цифра:"_cp866, "Second digit:"},
    Text{"Третья цифра:"_cp866, "Third digit:"},
    Text{"Последняя цифра:"_cp866, "Last digit:"},
    Text{"Ваше число:"_cp866, "Your number:"},
    Text{"Вы где-то ошиблись! Попробуйте еще раз!"_cp866, "You slipped up somewhere! Try again!"},
    Text{"Что-то тут не так! Всего должно быть 4 знака!"_cp866,
         "Something is wrong here! There must be just 4 digits, each 0 to 9!"},
    Text{"Цифры не должны повторяться!"_cp866, "The digits must not repeat!"},
    Text{"Узнай правила игры!"_cp866, "Learn the rules of the game! (no digit twice)"},
    Text{"Эта игра не для средних умов!"_cp866, "This game is not for average minds! (no digit twice)"},
    // The board and the coin toss.
    Text{"К о м п ь ю т е р"_cp866, "C o m p u t e r"},
    Text{"Мое число:? ? ? ?"_cp866, "My number:? ? ? ?"},
    Text{"Информационный экран:"_cp866, "Information screen:"},
    Text{"Орел или решка? (1-орел/0-решка)"_cp866, "Heads or tails? (1-heads/0-tails)"},
    Text{"Ну что ж,я думаю ты можешь начать первым!"_cp866, "Well then,I suppose you may go first!"},
    Text{"Пожалуй я начну первым!" "Xa-xa-xa" "!!!"_cp866, "I think I'll go first!Ha-ha-ha!!!"},
    Text{"Черт!Мне не повезло!!!Начинай..."_cp866, "Damn!No luck for me!!!Go ahead..."},
    Text{"Похоже,ты обломался:я НАЧИНАЮ!!!"_cp866, "Looks like you blew it:I'M STARTING!!!"},
    // The turns and the endings.
    Text{"Введите первую цифру:"_cp866, "Type the first digit:"},
    Text{"Введите вторую цифру:"_cp866, "Type the second digit:"},
    Text{"Введите третью цифру:"_cp866, "Type the third digit:"},
    Text{"Введите четвертую цифру:"_cp866, "Type the fourth digit:"},
    Text{"Ну,и что же я угадал???"_cp866,
         "Well,and what did I guess??? (bulls then cows: 21 is 2 bulls and 1 cow)"},
    Text{"На этот раз тебе повезло!!! Ты Выиграл..."_cp866, "This time you got lucky!!! You Won..."},
    Text{"Похоже,тебе надобно еще потренироваться,СЫНОК!!!"_cp866,
         "Looks like you need some more practice,SONNY!!!"},
};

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

constexpr std::array<std::string_view, 21> kInstructionsOne = {
    "За всеми инструкциями обращайтесь к"_cp866,
    "нашим Величайшим,Умнейшим и Добрей-"_cp866,
    "шим.Они знают,как играть в эту при-"_cp866,
    "кольную игрушку! А я,\x6b сожалению,не"_cp866,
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

constexpr std::array<std::string_view, 10> kInstructionsTwo = {
    " означает:2 быка,1 корова...       "_cp866,
    "-в остальном же - читайте мои сооб-"_cp866,
    " щения и Вы во всем разберетесь... "_cp866,
    "-если Вам все же что-то не понятно,"_cp866,
    " обращайтесь  к программеру, т.\x65. \x6b"_cp866,
    " Кваксычу...                       "_cp866,
    "-если Вы обнаружите в программе ка-"_cp866,
    " кие-либо глюки, то незамедлительно"_cp866,
    " сообщите о них тому же Кваксычу,он"_cp866,
    " их тут же исправит!!!             "_cp866,
};

constexpr std::array kPages = {
    Page{kCredits,
         "This game was written by Kvaksych of the Brumzel crew in the town of Lumo in the winter of 1998, "
         "between lectures and exams. It is dedicated to all the friends who have not yet forgotten what fun it "
         "was to hunt for bulls and cows during the breaks, and to their faithful COMP!!"},
    Page{kInstructionsOne,
         "For all instructions, turn to our Greatest, Wisest and Kindest. They know how to play this nifty "
         "little toy! As for me, I'm sorry to say, I don't. Still, even they may like to know that:\n"
         "-on the hard level I think for a long time...\n"
         "-if I name a number that has cows or bulls in it, your answer should be, for example, '11' or '31', "
         "depending on how much of anything I guessed...\n"
         "-the first digit is the number of bulls, the second of cows...\n"
         "-if I guessed none of one kind, put '0' in its place...\n"
         "-for example '02' or '20'...\n"
         "-to all Your attempts to guess my number I shall answer You (no, not with swear words!) like this, "
         "for example: '2б1к' (б for bulls, к for cows), which"},
    Page{kInstructionsTwo,
         "means: 2 bulls, 1 cow...\n"
         "-for the rest - read my messages and You will figure it all out...\n"
         "-if something is still not clear to You, turn to the programmer, i.e. to Kvaksych...\n"
         "-if You find any glitches in the program, report them at once to that same Kvaksych, he will fix "
         "them right away!!!"},
};

}  // namespace

std::span<const Text> texts() { return kTexts; }
std::span<const Page> pages() { return kPages; }

std::string_view bulls_and_mark() { return "б и"_cp866; }
std::string_view cows_mark() { return "k"; }

std::string_view error_word() { return "Error"; }
std::string_view error_place_words() { return " at pgm-ctr:"; }

std::string_view error_meaning(int code) {
    if (code == console::kErrorIllegalCall) return "a call the console cannot make";
    if (code == console::kErrorOverflow) return "an overflow, a number too big for the game";
    return "a fault";
}

}  // namespace aid
