#pragma once
// A line of text shown outside the terminal's grid while the game runs: in
// the terminal's status line when its description has one, else in the
// window title of an xterm-like terminal. The reading aid's note goes there
// when no line of the grid is left for it.

#include <string>

namespace devices::terminal {

class TitleNote {
public:
    TitleNote();  // reads the terminal's description: call after newterm()
    TitleNote(const TitleNote&) = delete;
    TitleNote& operator=(const TitleNote&) = delete;

    // Whether this terminal has such a place.
    bool available() const { return way_ != Way::none; }
    // Shows the UTF-8 text there (sent with the next refresh); once per change.
    void show(const std::string& text);
    // Takes the note away: the status line cleared, the title given back.
    void remove();

private:
    enum class Way { none, status_line, title };
    Way way_ = Way::none;
    std::string shown_;
    bool used_ = false;
};

}  // namespace devices::terminal
