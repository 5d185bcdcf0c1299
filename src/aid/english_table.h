#pragma once
// Every text the game can show (texts/game_texts.h), with its English: the
// one table the reading aid of every device looks up.

#include <span>
#include <string_view>

namespace aid {

// A text the game prints in one piece, and what it says in English (UTF-8).
struct Text {
    std::string_view russian;
    std::string_view english;
};

// A page of lines printed one under another at one column (the credits, the
// instruction pages), read as one text: words run on across its lines. In
// `english` a '\n' starts a new paragraph.
struct Page {
    std::span<const std::string_view> russian;
    std::string_view english;
};

std::span<const Text> translated_texts();
std::span<const Page> pages();

// What each code of the console's error report means.
std::string_view error_meaning(int code);

}  // namespace aid
