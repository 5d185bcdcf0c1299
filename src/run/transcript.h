#pragma once
// A transcript of the run for players who follow the game by screen reader:
// every text the game prints and every line the player types, as UTF-8
// lines in the order they appear, one line for each line the console ends.
// Text goes into the file as soon as it is printed, so that a prompt is
// there while the game waits for its answer; the typed line follows on the
// prompt's line once Enter ends it.

#include <string>
#include <string_view>

#include "console/console.h"
#include "text/text_out.h"

namespace run {

using text::TextOut;
using console::TextListener;

class Transcript final : public TextListener {
public:
    explicit Transcript(TextOut& out) : out_(out) {}
    ~Transcript() { finish(); }
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    void text(std::string_view cp866) override;
    void line_end() override;
    // Ends the line still open (the error report ends the run without ending its line).
    void finish() { line_end(); }

private:
    TextOut& out_;
    std::string blanks_;         // trailing blanks of the open line, written only if more text follows
    bool line_written_ = false;  // the open line has text in the file
};

}  // namespace run
