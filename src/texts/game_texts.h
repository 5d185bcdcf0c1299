#pragma once
// Every fixed text the game shows, in code page 866, named once: the screens
// write them and the reading aid pairs each with its English. A few Latin
// letters stand where they look like Cyrillic ones; they are written as
// escapes, and always were the game's.

#include <array>
#include <string_view>

#include "text/cp866.h"

namespace texts {

using namespace text::literals;

// One text a line, as the screens show them.
// clang-format off
// The main menu, the about page, the exit countdown and the farewell.
inline constexpr auto kMenuPlay = "1.Начать Игру!"_cp866;
inline constexpr auto kMenuAbout = "  2.Об Игре"_cp866;
inline constexpr auto kMenuExit = "3.Выход в DOS."_cp866;  // "DOS" in Latin letters
inline constexpr auto kAboutHeading = " Об Игре."_cp866;
inline constexpr auto kAreYouSure = "Вы Уверены?"_cp866;
inline constexpr auto kFarewell = "Брумзель.Lumo.1998"_cp866;

// The about page's credits: one text in lines of 28 columns.
inline constexpr std::array<std::string_view, 9> kCredits = {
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

// The level menu.
inline constexpr auto kChooseLevel = "Выберите уровень игры:"_cp866;
inline constexpr auto kLevelEasy = "1.Легкий"_cp866;
inline constexpr auto kLevelMedium = "2.\x43редний"_cp866;  // \x43: a Latin C, which looks like the Cyrillic one
inline constexpr auto kLevelHard = "3.Тяжелый"_cp866;
inline constexpr auto kReadInstructions = "4.А может,для начала прочесть инструкцию?"_cp866;

// The two instruction pages: lines of 35 columns, trailing blanks included,
// read as one text each.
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

// Registration: the name, the four digits of the player's number, its echo
// line (also the board's label of it) and the complaints about it.
inline constexpr auto kNamePrompt = "С кем же я сегодня играю? Введите имя (свое!):"_cp866;
inline constexpr auto kNumberHeading = "А теперь,пожалуйста,скажите Ваше число:"_cp866;
inline constexpr auto kFirstDigitPrompt = "Первая цифра:"_cp866;
inline constexpr auto kSecondDigitPrompt = "Вторая цифра:"_cp866;
inline constexpr auto kThirdDigitPrompt = "Третья цифра:"_cp866;
inline constexpr auto kLastDigitPrompt = "Последняя цифра:"_cp866;
inline constexpr std::array<std::string_view, 4> kDigitPrompts = {kFirstDigitPrompt, kSecondDigitPrompt,
                                                                  kThirdDigitPrompt, kLastDigitPrompt};
inline constexpr auto kYourNumber = "Ваше число:"_cp866;
inline constexpr auto kNegativeDigit = "Вы где-то ошиблись! Попробуйте еще раз!"_cp866;
inline constexpr auto kDigitAboveNine = "Что-то тут не так! Всего должно быть 4 знака!"_cp866;
inline constexpr auto kFirstDigitRepeats = "Цифры не должны повторяться!"_cp866;
inline constexpr auto kSecondDigitRepeats = "Узнай правила игры!"_cp866;
inline constexpr auto kThirdDigitRepeats = "Эта игра не для средних умов!"_cp866;

// The board and the coin toss with its four outcomes. The laugh "Xa-xa-xa"
// is in Latin letters, kept apart.
inline constexpr auto kComputerTitle = "К о м п ь ю т е р"_cp866;
inline constexpr auto kHiddenSecret = "Мое число:? ? ? ?"_cp866;
inline constexpr auto kInfoLabel = "Информационный экран:"_cp866;
inline constexpr auto kTossQuestion = "Орел или решка? (1-орел/0-решка)"_cp866;
inline constexpr auto kHeadsCalledRight = "Ну что ж,я думаю ты можешь начать первым!"_cp866;
inline constexpr auto kHeadsCalledWrong = "Пожалуй я начну первым!" "Xa-xa-xa" "!!!"_cp866;
inline constexpr auto kTailsCalledRight = "Черт!Мне не повезло!!!Начинай..."_cp866;
inline constexpr auto kTailsCalledWrong = "Похоже,ты обломался:я НАЧИНАЮ!!!"_cp866;

// The turns: the player's four prompts, the score marks of a line of his
// list, the prompt for the reply to the computer's guess, and the endings.
inline constexpr auto kFirstGuessPrompt = "Введите первую цифру:"_cp866;
inline constexpr auto kSecondGuessPrompt = "Введите вторую цифру:"_cp866;
inline constexpr auto kThirdGuessPrompt = "Введите третью цифру:"_cp866;
inline constexpr auto kFourthGuessPrompt = "Введите четвертую цифру:"_cp866;
inline constexpr std::array<std::string_view, 4> kGuessPrompts = {kFirstGuessPrompt, kSecondGuessPrompt,
                                                                  kThirdGuessPrompt, kFourthGuessPrompt};
inline constexpr auto kBullsAnd = "б и"_cp866;  // Cyrillic: б for bulls, и for and
inline constexpr std::string_view kCowsMark = "k";  // Latin k (0x6B), not the Cyrillic к
inline constexpr auto kReplyPrompt = "Ну,и что же я угадал???"_cp866;
inline constexpr auto kWinMessage = "На этот раз тебе повезло!!! Ты Выиграл..."_cp866;
inline constexpr auto kLossMessage = "Похоже,тебе надобно еще потренироваться,СЫНОК!!!"_cp866;
// clang-format on

}  // namespace texts
