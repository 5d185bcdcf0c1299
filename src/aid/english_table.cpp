// The game's texts (texts/game_texts.h) and their English. The English keeps
// the meaning and the tone, the jokes and the bluster too; the hints say in
// plain words what a key does at each wait.

#include "aid/english_table.h"

#include <array>

#include "console/console.h"
#include "texts/game_texts.h"

namespace aid {

namespace {

// Hints shared by several entries are named once here, above both tables, because the constexpr
// initialisers below need them already defined. This one closes the credits page, the win and the
// loss.
constexpr std::string_view kBackToMenu = "Any key: back to the main menu.";
// Shared by all five complaints about a rejected number, so the reader gets the same instruction
// whichever rule was broken.
constexpr std::string_view kNumberAgain = "Any key: type your number again (4 different digits, each 0 to 9).";
// All four outcomes of the toss end in the same wait, whoever goes first.
constexpr std::string_view kGameBegins = "Any key: the game begins.";
// For the four prompts of a turn; the registration prompts use kOwnDigit, since there the digit
// belongs to the player's own number.
constexpr std::string_view kGuessDigit = "Guess my number: type a digit 0 to 9, then Enter.";
constexpr std::string_view kOwnDigit = "Type a digit 0 to 9 of your secret number, then Enter.";

// Each element names its type so that std::array can deduce type and size. find_texts sorts by the
// length of the Russian, so order here only settles ties. An entry without a hint is never chosen
// as the text the game waits on; among those with one the lowest on the screen wins, which is why
// a menu's hint sits on its last line. With typed_after set, the rest of the row is appended:
// "First digit:" and a typed 7 read "First digit: 7". No English here may begin with kLastGuess,
// because add_notes recognises a scored guess by those words.
constexpr std::array kTexts = {
    // The main menu, the about page, the exit countdown, the farewell.
    Text{texts::kMenuPlay, "1.Start the Game!"},
    Text{texts::kMenuAbout, "2.About the Game"},
    Text{texts::kMenuExit, "3.Exit to DOS.", "Press 1, 2 or 3."},
    Text{texts::kAboutHeading, "About the Game."},
    Text{texts::kAreYouSure, "Are You Sure?",
         "Any key: stay in the game (back to the menu). Wait for 0 and the game ends."},
    Text{texts::kFarewell, "Brumzel.Lumo.1998", "Any key: leave the game."},
    // The level menu and the instruction pages' headings.
    Text{texts::kChooseLevel, "Choose the level of the game:"},
    Text{texts::kLevelEasy, "1.Easy (9 turns)"},
    Text{texts::kLevelMedium, "2.Medium (7 turns)"},
    Text{texts::kLevelHard, "3.Hard (4 turns)"},
    Text{texts::kReadInstructions, "4.Or maybe read the instructions first?",
         "Press 1, 2, 3 or 4; q goes back to the main menu."},
    Text{texts::kPageOneHeading, "A few instructions..."},
    Text{texts::kSignOff, "YOUR STUPID COMPUTER.", "Any key: back to the level menu."},
    // Registration.
    Text{texts::kNamePrompt, "Who am I playing with today? Type your name (your own!):", "Type your name, then Enter.",
         true},
    Text{texts::kNumberHeading, "And now,please,tell me Your number:"},
    Text{texts::kFirstDigitPrompt, "First digit:", kOwnDigit, true},
    Text{texts::kSecondDigitPrompt, "Second digit:", kOwnDigit, true},
    Text{texts::kThirdDigitPrompt, "Third digit:", kOwnDigit, true},
    Text{texts::kLastDigitPrompt, "Last digit:", kOwnDigit, true},
    Text{texts::kYourNumber, "Your number:", "Any key: on to the board."},
    Text{texts::kNegativeDigit, "You've made a mistake somewhere! Try again!", kNumberAgain},
    Text{texts::kDigitAboveNine, "Something's not right here! There must be 4 characters in all!", kNumberAgain},
    Text{texts::kFirstDigitRepeats, "The digits must not repeat!", kNumberAgain},
    Text{texts::kSecondDigitRepeats, "Learn the rules of the game!", kNumberAgain},
    Text{texts::kThirdDigitRepeats, "This game is not for average minds!", kNumberAgain},
    // The board and the coin toss.
    Text{texts::kComputerTitle, "C o m p u t e r"},
    Text{texts::kHiddenSecret, "My number:? ? ? ?"},
    Text{texts::kInfoLabel, "Information screen:"},
    Text{texts::kTossQuestion, "Heads or tails? (1-heads/0-tails)", "Press 1 for heads or 0 for tails."},
    Text{texts::kHeadsCalledRight, "Well then,I suppose you may go first!", kGameBegins},
    Text{texts::kHeadsCalledWrong, "I think I'll go first!Ha-ha-ha!!!", kGameBegins},
    Text{texts::kTailsCalledRight, "Damn!No luck for me!!!Go ahead...", kGameBegins},
    Text{texts::kTailsCalledWrong, "Looks like you blew it:I'M STARTING!!!", kGameBegins},
    // The turns and the endings.
    Text{texts::kFirstGuessPrompt, "Type the first digit:", kGuessDigit, true},
    Text{texts::kSecondGuessPrompt, "Type the second digit:", kGuessDigit, true},
    Text{texts::kThirdGuessPrompt, "Type the third digit:", kGuessDigit, true},
    Text{texts::kFourthGuessPrompt, "Type the fourth digit:", kGuessDigit, true},
    Text{texts::kReplyPrompt, "Well,and what did I get right???",
         "Score my latest guess (the bottom line on the left): bulls then cows, 21 is 2 bulls and 1 cow; "
         "then Enter.",
         true},
    Text{texts::kWinMessage, "This time you got lucky!!! You Won...", kBackToMenu},
    Text{texts::kLossMessage, "Looks like you need some more practice,SONNY!!!", kBackToMenu},
};

// A page is found only when all its lines stand under one another at one column, so its list of
// lines must not be empty. Adjacent literals join into one string and only '\n' splits it: the
// second instruction page has three and so gives four paragraphs, each wrapped separately. The
// first instruction page stops in mid-sentence at "which" and the next goes on with "means:", as
// they are shown one after the other. Order matters to callers that index, such as the page
// benchmark, which takes element 1.
constexpr std::array kPages = {
    Page{texts::kCredits,
         "This game was written by Kvaksych of the Brumzel crew in the town of Lumo in the winter of 1998, "
         "between lectures and exams. It is dedicated to all the friends who have not yet forgotten what fun it "
         "was to hunt for bulls and cows during the breaks, and to their faithful COMPUTER!!",
         kBackToMenu},
    Page{texts::kPageOne,
         "For all instructions, turn to our Greatest, Wisest and Kindest. They know how to play this cool "
         "little game! As for me, I'm sorry to say, I don't. Still, even they may like to know that:\n"
         "-on the hard level I think for a long time...\n"
         "-if I name a number that has cows or bulls in it, your answer should be, for example, '11' or '31', "
         "depending on how many of each I guessed...\n"
         "-the first digit is the number of bulls, the second of cows...\n"
         "-if I guessed none of one kind, put '0' in its place...\n"
         "-for example '02' or '20'...\n"
         "-to all Your attempts to guess my number I shall answer You (no, not with swear words!) like this, "
         "for example: '2b1k' (b = bulls, k = cows), which",
         "Any key: the next page."},
    Page{texts::kPageTwo,
         "means: 2 bulls, 1 cow...\n"
         "-for the rest - read my messages and You will figure it all out...\n"
         "-if something is still not clear to You, turn to the programmer, i.e. to Kvaksych...\n"
         "-if You find any glitches in the program, report them at once to that same Kvaksych, he will fix "
         "them right away!!!",
         {}},  // the sign-off under it has the hint
};

}  // namespace

// The span views a constant that lives as long as the program, so callers may keep pointers to its
// elements, as find_texts does when it sorts them.
std::span<const Text> translated_texts() { return kTexts; }
std::span<const Page> pages() { return kPages; }

// The answer is put after ": " and before a closing full stop, so each phrase starts in lower case
// and carries no stop of its own. The code comes from the digits read off the screen.
std::string_view error_meaning(int code) {
    if (code == console::kErrorIllegalCall) return "a call the console cannot make";
    if (code == console::kErrorOverflow) return "an overflow, a number too big for the game";
    // Any other code still gets a phrase, so the report always reads as a whole sentence.
    return "a fault";
}

}  // namespace aid
