// The game's texts (texts/game_texts.h) and their English. The English keeps
// the meaning and the tone, the jokes and the bluster too.

#include "aid/english_table.h"

#include <array>

#include "console/console.h"
#include "texts/game_texts.h"

namespace aid {

namespace {

// Each entry is matched byte for byte against the cells of one screen row. find_texts tries longer
// texts first and texts of equal length in table order; the first to match covers its cells, so a
// duplicate further down finds nothing. What stands right after a text is appended to its English
// as it is: "First digit:" with " 7" after it on the screen reads "First digit: 7".
constexpr std::array kTexts = {
    // The main menu, the about page, the exit countdown, the farewell.
    Text{texts::kMenuPlay, "1.Start the Game!"},
    Text{texts::kMenuAbout, "2.About the Game"},
    Text{texts::kMenuExit, "3.Exit to DOS."},
    Text{texts::kAboutHeading, "About the Game."},
    Text{texts::kAreYouSure, "Are You Sure?"},
    Text{texts::kFarewell, "Brumzel.Lumo.1998"},
    // The level menu and the instruction pages' headings.
    Text{texts::kChooseLevel, "Choose the level of the game:"},
    Text{texts::kLevelEasy, "1.Easy"},
    Text{texts::kLevelMedium, "2.Medium"},
    Text{texts::kLevelHard, "3.Hard"},
    Text{texts::kReadInstructions, "4.Or maybe read the instructions first?"},
    Text{texts::kPageOneHeading, "A few instructions..."},
    Text{texts::kSignOff, "YOUR STUPID COMP."},
    // Registration.
    Text{texts::kNamePrompt, "Who am I playing with today? Type your name (your own!):"},
    Text{texts::kNumberHeading, "And now,please,tell me Your number:"},
    Text{texts::kFirstDigitPrompt, "First digit:"},
    Text{texts::kSecondDigitPrompt, "Second digit:"},
    Text{texts::kThirdDigitPrompt, "Third digit:"},
    Text{texts::kLastDigitPrompt, "Last digit:"},
    Text{texts::kYourNumber, "Your number:"},
    Text{texts::kNegativeDigit, "You slipped up somewhere! Try again!"},
    Text{texts::kDigitAboveNine, "Something is wrong here! There must be just 4 digits, each 0 to 9!"},
    Text{texts::kFirstDigitRepeats, "The digits must not repeat!"},
    Text{texts::kSecondDigitRepeats, "Learn the rules of the game! (no digit twice)"},
    Text{texts::kThirdDigitRepeats, "This game is not for average minds! (no digit twice)"},
    // The board and the coin toss.
    Text{texts::kComputerTitle, "C o m p u t e r"},
    Text{texts::kHiddenSecret, "My number:? ? ? ?"},
    Text{texts::kInfoLabel, "Information screen:"},
    Text{texts::kTossQuestion, "Heads or tails? (1-heads/0-tails)"},
    Text{texts::kHeadsCalledRight, "Well then,I suppose you may go first!"},
    Text{texts::kHeadsCalledWrong, "I think I'll go first!Ha-ha-ha!!!"},
    Text{texts::kTailsCalledRight, "Damn!No luck for me!!!Go ahead..."},
    Text{texts::kTailsCalledWrong, "Looks like you blew it:I'M STARTING!!!"},
    // The turns and the endings.
    Text{texts::kFirstGuessPrompt, "Type the first digit:"},
    Text{texts::kSecondGuessPrompt, "Type the second digit:"},
    Text{texts::kThirdGuessPrompt, "Type the third digit:"},
    Text{texts::kFourthGuessPrompt, "Type the fourth digit:"},
    Text{texts::kReplyPrompt, "Well,and what did I guess??? (bulls then cows: 21 is 2 bulls and 1 cow)"},
    Text{texts::kWinMessage, "This time you got lucky!!! You Won..."},
    Text{texts::kLossMessage, "Looks like you need some more practice,SONNY!!!"},
};

// find_pages accepts a page only when all its lines stand under one another at one column. The
// literals join without a separator, so a piece that stops in mid-sentence needs its trailing
// blank. Each paragraph is wrapped to kLineWidth by itself and lines past kMostLines are cut, the
// heading counted in, so longer English for page one would cost its end. That English stops at
// "which" because the sentence goes on in page two.
constexpr std::array kPages = {
    Page{texts::kCredits,
         "This game was written by Kvaksych of the Brumzel crew in the town of Lumo in the winter of 1998, "
         "between lectures and exams. It is dedicated to all the friends who have not yet forgotten what fun it "
         "was to hunt for bulls and cows during the breaks, and to their faithful COMP!!"},
    Page{texts::kPageOne,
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
    Page{texts::kPageTwo,
         "means: 2 bulls, 1 cow...\n"
         "-for the rest - read my messages and You will figure it all out...\n"
         "-if something is still not clear to You, turn to the programmer, i.e. to Kvaksych...\n"
         "-if You find any glitches in the program, report them at once to that same Kvaksych, he will fix "
         "them right away!!!"},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run, and find_texts can sort
// pointers to its entries.
std::span<const Text> translated_texts() { return kTexts; }
// The order matters to callers: the page benchmark takes the first instruction page as pages()[1].
std::span<const Page> pages() { return kPages; }

// find_error_report reads the code back from the screen and puts the result between a colon and a
// full stop, so the phrases have neither a capital nor a full stop.
std::string_view error_meaning(int code) {
    if (code == console::kErrorIllegalCall) return "a call the console cannot make";
    if (code == console::kErrorOverflow) return "an overflow, a number too big for the game";
    // Other codes, and the 0 that atoi gives for text that is no number, still complete the
    // sentence.
    return "a fault";
}

}  // namespace aid
