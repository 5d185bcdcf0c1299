#include "aid/reading_aid.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "aid/english_table.h"
#include "console/console.h"
#include "text/cp866.h"
#include "texts/game_texts.h"

namespace aid {

namespace {

using console::kColumns;
using console::kRows;
using console::Screen;

// A text's tail (what stands right after it: a typed answer, the digits of
// an echo line) ends at this many blanks in a row.
constexpr int kTailGap = 3;
// In a line of the player's list the bulls stand seven blanks after the
// guess (the five of the line and the numbers' own); the computer's list,
// on the same row, stands much further left.
constexpr int kScoreGap = 10;
constexpr std::string_view kJoin = "   ";  // between two texts of one row
// The board's rows from its title's down to the one below the numbers':
// where the player's name can stand.
constexpr int kNameRows = 5;
// The board's lists begin this many rows below its information label.
constexpr int kListBelowLabel = 7;
constexpr std::string_view kCutShort = "...";
constexpr std::string_view kNoteJoin = " | ";  // in a note, after what the game waits on

bool is_blank(std::uint8_t b) { return b == ' '; }

// The Cyrillic letters of code page 866: А..п, р..я, Ё and ё.
bool is_russian(std::uint8_t b) { return (b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF1); }

// The screen's text grid: what each cell shows, its colour, and whether a
// text of the table has accounted for it yet.
class Grid {
public:
    explicit Grid(const Screen& s) {
        for (int r = 0; r < kRows; ++r) {
            rows_[r].assign(kColumns, ' ');
            for (int c = 0; c < kColumns; ++c) {
                rows_[r][c] = static_cast<char>(s.shown_char(r + 1, c + 1));
                colours_[r][c] = s.shown_fg(r + 1, c + 1);
            }
        }
    }

    const std::string& row(int r) const { return rows_[r]; }
    std::uint8_t at(int r, int c) const { return static_cast<std::uint8_t>(rows_[r][c]); }
    std::uint8_t colour(int r, int c) const { return colours_[r][c]; }
    bool covered(int r, int c) const { return covered_[r][c]; }

    // Whether `text` stands at (r, c) in cells nothing has accounted for yet.
    bool free_match(int r, int c, std::string_view text) const {
        if (c < 0 || c + static_cast<int>(text.size()) > kColumns) return false;
        if (std::string_view(rows_[r]).substr(static_cast<std::size_t>(c), text.size()) != text) return false;
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            if (covered_[r][c + i]) return false;
        }
        return true;
    }

    void cover(int r, int from, int to) {
        for (int c = std::max(from, 0); c < std::min(to, kColumns); ++c) covered_[r][c] = true;
    }

    // Every column where `text` starts in row r, in free cells. It is looked
    // for by what follows its leading blanks: rows are mostly blanks.
    std::vector<int> free_matches(int r, std::string_view text) const {
        std::vector<int> at;
        const auto lead = text.find_first_not_of(' ');
        if (lead == std::string_view::npos) return at;
        const std::string_view ink = text.substr(lead);
        for (auto pos = rows_[r].find(ink, lead); pos != std::string::npos; pos = rows_[r].find(ink, pos + 1)) {
            const int c = static_cast<int>(pos - lead);
            if (free_match(r, c, text)) at.push_back(c);
        }
        return at;
    }

    // The colour of the first character that is not a blank from (r, c) on.
    std::uint8_t ink_colour(int r, int c) const {
        for (int i = c; i < kColumns; ++i) {
            if (!is_blank(at(r, i))) return colours_[r][i];
        }
        return colours_[r][c];
    }

private:
    std::array<std::string, kRows> rows_;
    std::array<std::array<std::uint8_t, kColumns>, kRows> colours_{};
    std::array<std::array<bool, kColumns>, kRows> covered_{};
};

// What one text on the screen says in English, where it stands.
struct Item {
    int row = 0;
    int col = 0;
    std::string english;  // UTF-8
    std::uint8_t colour = 0;
    bool paragraphs = false;  // a page's text: its paragraphs start lines of their own
    std::string_view hint;    // what a key does while the game waits on this text
    bool report = false;      // the console's error report
    bool live = false;        // what the game waits on now (one item of a screen)
};

// A run of characters that are not blanks, within [from, to) of a row.
struct Token {
    int from = 0, to = 0;
};

std::optional<Token> token_after(const std::string& row, int c) {
    while (c < kColumns && is_blank(static_cast<std::uint8_t>(row[c]))) ++c;
    if (c >= kColumns) return std::nullopt;
    Token t{c, c};
    while (t.to < kColumns && !is_blank(static_cast<std::uint8_t>(row[t.to]))) ++t.to;
    return t;
}

// The token that ends before column c, if the blanks before c are fewer than `gap`.
std::optional<Token> token_before(const std::string& row, int c, int gap) {
    int end = c;
    while (end > 0 && is_blank(static_cast<std::uint8_t>(row[end - 1]))) --end;
    if (end == 0 || c - end >= gap) return std::nullopt;
    Token t{end, end};
    while (t.from > 0 && !is_blank(static_cast<std::uint8_t>(row[t.from - 1]))) --t.from;
    return t;
}

std::string text_of(const std::string& row, Token t) {
    return row.substr(static_cast<std::size_t>(t.from), static_cast<std::size_t>(t.to - t.from));
}

std::string counted(const std::string& number, std::string_view one, std::string_view many) {
    return number + " " + std::string(number == "1" ? one : many);
}

// The pages (credits, instructions): all their lines, one under another.
void find_pages(Grid& g, std::vector<Item>& items) {
    for (const Page& page : pages()) {
        const auto& lines = page.russian;
        for (int r = 0; r + static_cast<int>(lines.size()) <= kRows; ++r) {
            for (const int c : g.free_matches(r, lines.front())) {
                bool whole = true;
                for (std::size_t i = 1; i < lines.size() && whole; ++i) {
                    whole = g.free_match(r + static_cast<int>(i), c, lines[i]);
                }
                if (!whole) continue;
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    g.cover(r + static_cast<int>(i), c, c + static_cast<int>(lines[i].size()));
                }
                items.push_back({r, c, std::string(page.english), g.ink_colour(r, c), true, page.hint});
            }
        }
    }
}

// A line of the player's list: the four guess values, the bulls, "б и",
// the cows and "k"; said in words. Values that did not fit on the row were
// begun on the next by the fit rule: those still missing at the row's start
// stand at the end of the row above.
std::optional<Item> score_line(Grid& g, int r, int mark_col) {
    const std::string& row = g.row(r);
    const int after_mark = mark_col + static_cast<int>(texts::kBullsAnd.size());
    const auto cows = token_after(row, after_mark);
    if (!cows) return std::nullopt;
    const auto k = token_after(row, cows->to);
    if (!k || text_of(row, *k) != texts::kCowsMark) return std::nullopt;
    const auto bulls = token_before(row, mark_col, kTailGap);
    if (!bulls) return std::nullopt;
    std::vector<std::string> guess;
    int from = bulls->from;
    for (auto value = token_before(row, bulls->from, kScoreGap); value && guess.size() < 4;
         value = token_before(row, value->from, kTailGap)) {
        guess.insert(guess.begin(), text_of(row, *value));
        from = value->from;
    }
    if (guess.empty()) return std::nullopt;
    g.cover(r, from, k->to);
    if (from < kTailGap && guess.size() < 4 && r > 0) {
        const std::string& above = g.row(r - 1);
        const auto free_value = [&](const std::optional<Token>& value) {
            return value && !g.covered(r - 1, value->from) && text_of(above, *value) != texts::kCowsMark;
        };
        for (auto value = token_before(above, kColumns, kColumns); free_value(value) && guess.size() < 4;
             value = token_before(above, value->from, kTailGap)) {
            guess.insert(guess.begin(), text_of(above, *value));
            g.cover(r - 1, value->from, value->to);
        }
    }
    std::string words(kLastGuess);
    for (const auto& value : guess) words += " " + value;
    words += ": " + counted(text_of(row, *bulls), kBull, kBulls) + " " + std::string(kAnd) + " " +
             counted(text_of(row, *cows), kCow, kCows);
    return Item{r, from, words, g.colour(r, from), false, {}};
}

// Only the bottom line of the list is said: it is the latest.
void find_score_lines(Grid& g, std::vector<Item>& items) {
    std::optional<Item> latest;
    for (int r = 0; r < kRows; ++r) {
        for (const int c : g.free_matches(r, texts::kBullsAnd)) {
            if (auto item = score_line(g, r, c)) latest = std::move(item);
        }
    }
    if (latest) items.push_back(std::move(*latest));
}

// The console's error report: "Error", the code, " at pgm-ctr:", the step.
void find_error_report(Grid& g, std::vector<Item>& items) {
    const std::string_view place = console::kErrorPlaceWords.substr(1);  // its blank is the code's trailing one
    for (int r = 0; r < kRows; ++r) {
        const std::string& row = g.row(r);
        for (const int c : g.free_matches(r, console::kErrorWord)) {
            const auto code = token_after(row, c + static_cast<int>(console::kErrorWord.size()));
            if (!code) continue;
            const auto words = token_after(row, code->to);
            if (!words || !g.free_match(r, words->from, place)) continue;
            const auto step = token_after(row, words->from + static_cast<int>(place.size()));
            if (!step) continue;
            g.cover(r, c, step->to);
            const std::string number = text_of(row, *code);
            items.push_back({r, c,
                             std::string(console::kErrorWord) + " " + number + " " + std::string(kErrorAt) + " " +
                                 text_of(row, *step) + ": " + std::string(error_meaning(std::atoi(number.c_str()))) +
                                 ".",
                             g.colour(r, c), false, kErrorHint, true});
        }
    }
}

// What stands right after a text on its row, as it stands (blanks closed
// up): a typed answer, the digits of an echo line, the countdown's number.
std::string tail_after(Grid& g, int r, int from) {
    std::string tail;
    int gap = 0, end = from;
    for (int c = from; c < kColumns && !g.covered(r, c); ++c) {
        const std::uint8_t b = g.at(r, c);
        if (is_blank(b)) {
            if (++gap >= kTailGap) break;
            continue;
        }
        if (is_russian(b)) break;
        if (gap > 0) tail += ' ';
        gap = 0;
        tail += static_cast<char>(b);
        end = c + 1;
    }
    g.cover(r, from, end);
    return text::utf8_from_cp866(tail);
}

// What the player typed at a line input's prompt: everything after its
// marker to the end of the row, and on the rows below while the typing ran on
// to the last column. The line input put it there, so it is the player's
// whatever it says.
std::string typed_after(Grid& g, int r, int from) {
    const std::string_view marker = console::kInputMarker;
    if (g.row(r).compare(static_cast<std::size_t>(from), marker.size(), marker) == 0) {
        g.cover(r, from, from + static_cast<int>(marker.size()));
        from += static_cast<int>(marker.size());
    }
    std::string typed;
    for (int c = from; r < kRows; ++r, c = 0) {
        typed += g.row(r).substr(static_cast<std::size_t>(c));
        g.cover(r, c, kColumns);
        if (is_blank(g.at(r, kColumns - 1))) break;
    }
    typed.erase(typed.find_last_not_of(' ') + 1);
    typed.erase(0, typed.find_first_not_of(' '));
    return text::utf8_from_cp866(typed);
}

// A text that is not a blank nor anything else the game's numbers are made of.
bool is_number(std::string_view token) {
    return !token.empty() && token.find_first_not_of("0123456789.+-E") == std::string_view::npos;
}

// The four values print_number wrote after "Ваше число:" (and the echo
// line's "?"): a value that did not fit on the row begins the next one.
std::string number_after(Grid& g, int r, int c) {
    std::string values;
    int found = 0;
    while (found < 4 && r < kRows) {
        const auto value = token_after(g.row(r), c);
        if (!value) {
            ++r, c = 0;
            continue;
        }
        if (g.covered(r, value->from) || !is_number(text_of(g.row(r), *value))) break;
        values += ' ';
        values += text_of(g.row(r), *value);
        g.cover(r, value->from, value->to);
        c = value->to;
        ++found;
    }
    if (found == 4 && r < kRows) {
        const auto mark = token_after(g.row(r), c);
        if (mark && text_of(g.row(r), *mark) == "?" && mark->from - c < kTailGap) {
            values += " ?";
            g.cover(r, mark->from, mark->to);
        }
    }
    return values;
}

// The texts of the table, the longest first: a text found inside a longer
// one ("Ваше число:" in the number screen's heading) is that one's.
void find_texts(Grid& g, std::vector<Item>& items) {
    std::vector<const Text*> longest_first;
    for (const Text& t : translated_texts()) longest_first.push_back(&t);
    std::sort(longest_first.begin(), longest_first.end(), [](const Text* a, const Text* b) {
        return a->russian.size() != b->russian.size() ? a->russian.size() > b->russian.size() : a < b;
    });
    for (const Text* t : longest_first) {
        for (int r = 0; r < kRows; ++r) {
            for (const int c : g.free_matches(r, t->russian)) {
                const int end = c + static_cast<int>(t->russian.size());
                g.cover(r, c, end);
                std::string english(t->english);
                if (t->typed_after) {
                    const std::string typed = typed_after(g, r, end);
                    if (!typed.empty()) english += " " + typed;
                } else if (t->russian == texts::kYourNumber) {
                    english += number_after(g, r, end);
                } else {
                    english += tail_after(g, r, end);
                }
                items.push_back({r, c, std::move(english), g.ink_colour(r, c), false, t->hint});
            }
        }
    }
}

// The player's name on the board: after the title on its row, or, when it
// was too long for that, from the start of the next row on, as far as the
// row below the numbers'. It is the player's: nothing in it is read as the
// game's (the board's texts there are read already).
void cover_board_name(Grid& g) {
    for (int r = 0; r < kRows; ++r) {
        if (g.row(r).find(texts::kComputerTitle) == std::string::npos) continue;
        for (int below = r; below < std::min(r + kNameRows, kRows); ++below) g.cover(below, 0, kColumns);
        return;
    }
}

int count_untranslated(const Grid& g) {
    int count = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) count += is_russian(g.at(r, c)) && !g.covered(r, c);
    }
    return count;
}

std::size_t characters(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

// Breaks a paragraph into lines of at most `width` characters, at blanks
// where it can.
void wrap(std::string_view paragraph, std::uint8_t colour, bool live, std::size_t width, std::vector<Line>& out) {
    std::string line;
    std::size_t start = 0;
    const auto push = [&](std::string text) { out.push_back({std::move(text), colour, live}); };
    while (start < paragraph.size()) {
        auto end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        std::string_view word = paragraph.substr(start, end - start);
        start = end + 1;
        while (characters(word) > width) {  // longer than a line: cut it (typed text is ASCII)
            if (!line.empty()) push(std::exchange(line, {}));
            push(std::string(word.substr(0, width)));
            word.remove_prefix(width);
        }
        const std::size_t needed = characters(line) + (line.empty() ? 0 : 1) + characters(word);
        if (needed > width) push(std::exchange(line, {}));
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) push(line);
}

// The text the game waits on: the error report once there is one, else the
// lowest text with a hint (the one written last: a complaint under the echo
// line, the message line under the board's labels).
void choose_live(std::vector<Item>& items) {
    Item* live = nullptr;
    for (Item& item : items) {
        if (item.hint.empty()) continue;
        const bool later = !live || item.row > live->row || (item.row == live->row && item.col > live->col);
        if (item.report || (later && !(live && live->report))) live = &item;
    }
    if (live) live->live = true;
}

// Whether `text` stands anywhere on the screen; its row.
std::optional<int> row_of(const Grid& g, std::string_view text) {
    for (int r = 0; r < kRows; ++r) {
        if (g.row(r).find(text) != std::string::npos) return r;
    }
    return std::nullopt;
}

// What the board's lists hold, said once each, after the screen's texts:
// the computer's list (whatever is left in the left half below the message
// line), the player's scored guesses and, with the loss, the final reveal.
void add_notes(const Grid& g, const std::vector<Item>& items, std::vector<Item>& notes) {
    const auto label = row_of(g, texts::kInfoLabel);
    if (!label) return;
    bool computer_list = false;
    for (int r = *label + kListBelowLabel; r < kRows; ++r) {
        for (int c = 0; c < kColumns / 2; ++c) computer_list |= !is_blank(g.at(r, c)) && !g.covered(r, c);
    }
    const bool scored =
        std::any_of(items.begin(), items.end(), [](const Item& item) { return item.english.starts_with(kLastGuess); });
    const std::uint8_t grey = number_of(console::Colour::light_grey);
    const auto add = [&](int below, std::string_view text) {
        notes.push_back({kRows + below, 0, std::string(text), grey, false, {}});
    };
    if (computer_list) add(0, kComputerListNote);
    if (scored) add(1, kScoreLineNote);
    if (computer_list && row_of(g, texts::kLossMessage)) add(2, kRevealNote);
}

// Each row's texts on a line of their own, joined; a page in paragraphs;
// the hint of what a key does right after the text the game waits on.
std::vector<Line> lines_of(const std::vector<Item>& items, Shape shape) {
    const auto width = static_cast<std::size_t>(shape.columns);
    const auto most = static_cast<std::size_t>(shape.lines);
    // In reading order; no two items share a cell, so no two share a place.
    std::vector<const Item*> order;
    order.reserve(items.size());
    for (const Item& item : items) order.push_back(&item);
    std::sort(order.begin(), order.end(),
              [](const Item* a, const Item* b) { return a->row != b->row ? a->row < b->row : a->col < b->col; });
    std::vector<Line> lines;
    const auto add_hint = [&](const Item& item) {
        if (item.live) wrap(item.hint, number_of(console::Colour::light_grey), true, width, lines);
    };
    for (std::size_t i = 0; i < order.size();) {
        const Item& first = *order[i];
        if (first.paragraphs) {
            std::string_view text = first.english;
            for (auto nl = text.find('\n');; nl = text.find('\n')) {
                wrap(text.substr(0, nl), first.colour, false, width, lines);
                if (nl == std::string_view::npos) break;
                text.remove_prefix(nl + 1);
            }
            add_hint(first);
            ++i;
            continue;
        }
        std::string joined = first.english;
        const Item* live = first.live ? &first : nullptr;
        for (++i; i < order.size() && order[i]->row == first.row && !order[i]->paragraphs; ++i) {
            joined += std::string(kJoin) + order[i]->english;
            if (order[i]->live) live = order[i];
        }
        wrap(joined, first.colour, live != nullptr, width, lines);
        if (live) add_hint(*live);
    }
    // Cut short from the end, keeping what the game waits on.
    if (lines.size() > most) {
        for (auto it = lines.end(); lines.size() > most && it != lines.begin();) {
            --it;
            if (!it->live) it = lines.erase(it);
        }
        const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const Line& line) { return !line.live; });
        if (last != lines.rend()) last->text += std::string(kCutShort);
    }
    return lines;
}

// Everything on the screen the aid reads, in the order that lets each finder
// take only what the ones before it left: the pages, the table's texts with
// what was typed at the prompts, then (the name put aside) the score lines
// and the error report.
std::vector<Item> items_of(Grid& grid) {
    std::vector<Item> items;
    find_pages(grid, items);
    find_texts(grid, items);
    cover_board_name(grid);
    find_score_lines(grid, items);
    find_error_report(grid, items);
    return items;
}

}  // namespace

Reading read_screen(const Screen& screen, Shape shape) {
    Grid grid(screen);
    std::vector<Item> items = items_of(grid);
    choose_live(items);
    std::vector<Item> notes;
    add_notes(grid, items, notes);
    items.insert(items.end(), notes.begin(), notes.end());
    return {lines_of(items, shape), count_untranslated(grid)};
}

std::string report_english(const Screen& screen) {
    Grid grid(screen);
    for (const Item& item : items_of(grid)) {
        if (item.report) return item.english;
    }
    return {};
}

std::vector<Line> fit_lines(const std::vector<Line>& lines, int room, int& scroll) {
    const int count = static_cast<int>(lines.size());
    if (count <= room) {
        scroll = 0;
        return lines;
    }
    std::vector<Line> ordered;
    for (const bool live : {true, false}) {
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(ordered),
                     [live](const Line& line) { return line.live == live; });
    }
    const int shown = room >= 3 ? room - 1 : room;
    scroll = std::clamp(scroll, 0, count - shown);
    std::vector<Line> fit(ordered.begin() + scroll, ordered.begin() + scroll + shown);
    if (shown < room) {
        std::string more(kMoreLead);
        if (scroll > 0) more += std::to_string(scroll) + std::string(kMoreAbove);
        if (scroll > 0 && scroll + shown < count) more += ", ";
        if (scroll + shown < count) more += std::to_string(count - scroll - shown) + std::string(kMoreBelow);
        fit.push_back({more, number_of(console::Colour::light_grey), false});
    }
    return fit;
}

std::string note(const std::vector<Line>& lines) {
    std::string live, rest;
    for (const Line& line : lines) {
        std::string& part = line.live ? live : rest;
        part += (part.empty() ? "" : " ") + line.text;
    }
    return live.empty() || rest.empty() ? live + rest : live + std::string(kNoteJoin) + rest;
}

std::string plain_text(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) text += line.text + "\n";
    return text;
}

bool Reader::update(const Screen& screen) {
    std::string seen;
    seen.reserve(2 * static_cast<std::size_t>(kColumns * kRows) + 1);
    seen += static_cast<char>(screen.mode);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            // What the grid reads, and nothing more: a screen that reads the same is not read again.
            seen += static_cast<char>(screen.shown_char(r, c));
            seen += static_cast<char>(screen.shown_fg(r, c));
        }
    }
    if (seen == seen_) return false;
    seen_ = std::move(seen);
    auto lines = read_screen(screen, shape_).lines;
    const bool changed = lines.size() != lines_.size() ||
                         !std::equal(lines.begin(), lines.end(), lines_.begin(), [](const Line& a, const Line& b) {
                             return a.text == b.text && a.colour == b.colour;
                         });
    lines_ = std::move(lines);
    return changed;
}

}  // namespace aid
