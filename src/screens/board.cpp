// The board on which the game is played, and the coin toss that decides who
// opens.

#include <array>
#include <string_view>

#include "game/four_digits.h"
#include "screens/board.h"
#include "screens/lines.h"
#include "screens/steps.h"
#include "texts/game_texts.h"

namespace screens {

namespace {

// The boxes end at x = 634; the two halves meet at x = 317 (text column 40).
constexpr double kRight = 634;
constexpr double kMiddle = 317;
constexpr double kHeaderTop = 0;
constexpr double kHeaderBottom = 50;  // also the number box's top
constexpr double kNumberBottom = 100;
constexpr double kInfoTop = 145;
constexpr double kInfoBottom = 195;  // also the list box's top
constexpr double kListBottom = 450;

constexpr int kHeaderRow = 2;
constexpr int kNumberRow = 5;
constexpr int kLeftTextCol = 9;
constexpr int kLabelRow = 8;
constexpr int kLabelCol = 30;

void draw_upper_divider(Console& con) { con.draw_line(kMiddle, kHeaderTop, kMiddle, kNumberBottom); }

// A left text, then two print zones on to column 43 for the right one.
void start_row_halves(Console& con, int row, std::string_view left) {
    con.set_cursor(row, kLeftTextCol);
    con.print_text(left);
    con.next_zone();
    con.next_zone();
}

struct TossCase {
    std::string_view key;
    float coin;
    std::string_view message;
    bool computer_opens;
};

// The call "1" is heads (coin 1), "0" tails (coin 0); a wrong call lets the
// computer open.
constexpr std::array<TossCase, 4> kTossCases = {{
    {"1", 1, texts::kHeadsCalledRight, false},
    {"1", 0, texts::kHeadsCalledWrong, true},
    {"0", 0, texts::kTailsCalledRight, false},
    {"0", 1, texts::kTailsCalledWrong, true},
}};

// The coin, tested as the stored 32-bit value. A value of exactly 0.5
// (every draw within about 2^-25 of it becomes 0.5 as a float) would match
// no call; it goes to tails, where the game's rounding of halves to even
// takes it.
float toss(Console& con) {
    auto coin = static_cast<float>(con.random_next());
    if (coin > 0.5f) coin = 1;
    if (coin < 0.5f) coin = 0;
    if (coin == 0.5f) coin = 0;
    return coin;
}

// Polls until a key makes a call that matches a case with this coin.
const TossCase& await_call(Console& con, float coin) {
    for (;;) {
        const std::string key = con.poll_key();
        for (const TossCase& c : kTossCases) {
            if (key == c.key && coin == c.coin) return c;
        }
    }
}

}  // namespace

Step board(GameState& g, Console& con) {
    con.clear_screen();
    g.secret = game::draw_four_digits(game::Variant::secret, g, con);
    con.draw_box(0, kHeaderBottom, kRight, kHeaderTop);
    draw_upper_divider(con);
    con.draw_box(0, kNumberBottom, kRight, kHeaderBottom);
    start_row_halves(con, kHeaderRow, texts::kComputerTitle);
    con.print_text(g.player_name);
    con.end_line();
    // The zones' blanks erase the divider on rows 2 and 5: it is drawn again.
    draw_upper_divider(con);
    start_row_halves(con, kNumberRow, texts::kHiddenSecret);
    con.print_text(texts::kYourNumber);
    for (int k = 1; k <= kPositions; ++k) con.print_number(g.player_number[k]);
    con.end_line();
    draw_upper_divider(con);
    print_line_at(con, kLabelRow, kLabelCol, texts::kInfoLabel);
    con.draw_box(0, kInfoTop, kRight, kInfoBottom);
    con.draw_box(0, kInfoBottom, kRight, kListBottom);
    con.draw_line(kMiddle, kInfoBottom, kMiddle, kListBottom);
    print_line_at(con, kMessageRow, kMessageCol, texts::kTossQuestion);
    return Step::coin_toss;
}

Step show_ending(Console& con, std::string_view message) {
    print_line_at(con, kMessageRow, kMessageCol, kClearForEnding);
    print_line_at(con, kMessageRow, kMessageCol, message);
    wait_for_key(con);
    return Step::start_up;
}

Step coin_toss(GameState& g, Console& con) {
    g.computer_starts = 0;
    con.reseed(con.clock_seconds());
    g.coin = toss(con);
    const TossCase& call = await_call(con, g.coin);
    print_line_at(con, kMessageRow, kMessageCol, call.message);
    if (call.computer_opens) g.computer_starts = 1;
    wait_for_key(con);
    return Step::start_turns;
}

}  // namespace screens
