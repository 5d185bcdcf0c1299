// Registration: the player's name, then his own four digits, asked again
// until they lie between 0 and 9 and differ.

#include <optional>
#include <string_view>

#include "screens/lines.h"
#include "screens/steps.h"
#include "texts/game_texts.h"

namespace screens {

namespace {

constexpr float kLowest = 0;
constexpr float kHighest = 9;

// Every prompt stands right after the heading's colon, over the one before.
constexpr int kPromptRow = 1;
constexpr int kPromptColumn = 40;

void ask_name(GameState& g, Console& con) {
    con.clear_screen();
    con.set_colour(Colour::light_cyan);
    g.player_name = con.input_text(texts::kNamePrompt);
}

void ask_number(GameState& g, Console& con) {
    con.clear_screen();
    con.set_colour(Colour::light_green);
    con.print_text(texts::kNumberHeading);
    con.end_line();
    con.set_colour(Colour::yellow);
    for (int position = 1; position <= kPositions; ++position) {
        con.set_cursor(kPromptRow, kPromptColumn);
        // Stored as soon as it is typed: a value beyond the float range ends the game here.
        const auto prompt = texts::kDigitPrompts[static_cast<std::size_t>(position - 1)];
        g.player_number[position] = con.store_or_overflow(con.input_number(prompt));
    }
}

void echo_number(const GameState& g, Console& con) {
    con.set_cursor(2, 1);
    con.set_colour(Colour::light_cyan);
    con.print_text(texts::kYourNumber);
    for (int position = 1; position <= kPositions; ++position) con.print_number(g.player_number[position]);
    con.print_text("?");
    con.end_line();
}

// True when the value at `position` occurs at another position too.
bool repeats(const FourDigits& n, int position) {
    for (int other = 1; other <= kPositions; ++other) {
        if (other != position && n[other] == n[position]) return true;
    }
    return false;
}

// The complaint of the first test that holds, in the order they are made.
std::optional<std::string_view> complaint_about(const FourDigits& n) {
    const auto any_of = [&](auto holds) {
        for (int position = 1; position <= kPositions; ++position) {
            if (holds(n[position])) return true;
        }
        return false;
    };
    if (any_of([](float v) { return v < kLowest; })) return texts::kNegativeDigit;
    if (any_of([](float v) { return v > kHighest; })) return texts::kDigitAboveNine;
    if (repeats(n, 1)) return texts::kFirstDigitRepeats;
    if (repeats(n, 2)) return texts::kSecondDigitRepeats;
    if (repeats(n, 3)) return texts::kThirdDigitRepeats;
    return std::nullopt;
}

}  // namespace

Step registration(GameState& g, Console& con) {
    ask_name(g, con);
    for (;;) {
        ask_number(g, con);
        echo_number(g, con);
        const auto complaint = complaint_about(g.player_number);
        if (!complaint) break;
        con.set_colour(Colour::light_red);
        con.print_text(*complaint);
        con.end_line();
        wait_for_key(con);
    }
    wait_for_key(con);
    return Step::board;
}

}  // namespace screens
