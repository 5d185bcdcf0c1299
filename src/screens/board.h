#pragma once
// Places on the board that the steps after it write into.

#include <string_view>

#include "screens/steps.h"

namespace screens {

// The message line inside the information box: the toss question and
// messages, every prompt of the turns and both endings.
inline constexpr int kMessageRow = 11;
inline constexpr int kMessageCol = 5;
// The two lists in the lower box: the computer's guesses from (15, 12)
// down, the player's scored guesses from (15, 48) down. Start-up puts both
// lists back at their top; the computer's opening line stands there too.
inline constexpr int kListTopRow = 15;
inline constexpr int kComputerListCol = 12;
inline constexpr int kPlayerListCol = 48;
// Blanks that clear the message line before a prompt (columns 5 to 47) and
// before an ending's message (columns 5 to 57).
inline constexpr std::string_view kClearForPrompt = "                                           ";
inline constexpr std::string_view kClearForEnding = "                                                     ";
static_assert(kClearForPrompt.size() == 43 && kClearForEnding.size() == 53);

// How both endings go: the message line cleared for the ending's message,
// the message, a key, and back to the main menu.
Step show_ending(Console& con, std::string_view message);

}  // namespace screens
