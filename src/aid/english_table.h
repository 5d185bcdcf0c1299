#pragma once
// Every text the game can show (texts/game_texts.h), with its English, and
// the aid's own words about the screen: the one table the reading aid of
// every device looks up.

#include <span>
#include <string_view>

namespace aid {

// A text the game prints in one piece, and what it says in English (UTF-8).
// `hint` says what a key does while the text is the one the game waits on;
// `typed_after` marks a line input's prompt: what follows its "? " is the
// player's.
struct Text {
    std::string_view russian;
    std::string_view english;
    std::string_view hint = {};
    bool typed_after = false;
};

// A page of lines printed one under another at one column (the credits, the
// instruction pages), read as one text: words run on across its lines. In
// `english` a '\n' starts a new paragraph.
struct Page {
    std::span<const std::string_view> russian;
    std::string_view english;
    std::string_view hint;
};

std::span<const Text> translated_texts();
std::span<const Page> pages();

// The aid's own words: what the lists of the board hold, said once.
inline constexpr std::string_view kComputerListNote =
    "On the left: my guesses at your number, the latest at the bottom.";
inline constexpr std::string_view kScoreLineNote =
    "On the right: your guesses and their scores in bulls (b) and cows (k).";
inline constexpr std::string_view kRevealNote = "My last line on the left is your own number: I knew it all along!";
inline constexpr std::string_view kLastGuess = "Your last guess";
inline constexpr std::string_view kBull = "bull";
inline constexpr std::string_view kBulls = "bulls";
inline constexpr std::string_view kCow = "cow";
inline constexpr std::string_view kCows = "cows";
inline constexpr std::string_view kAnd = "and";
inline constexpr std::string_view kErrorAt = "at program counter";
inline constexpr std::string_view kErrorHint = "The game has ended.";
// The last line of a device's room when lines are hidden: how many are above
// and below, and the keys (which the game never reads) that scroll them.
inline constexpr std::string_view kMoreAbove = " above (Shift+Up)";
inline constexpr std::string_view kMoreBelow = " more (Shift+Down)";
inline constexpr std::string_view kMoreLead = "... English lines: ";

// What each code of the console's error report means.
std::string_view error_meaning(int code);

}  // namespace aid
