#pragma once
// A transcript of the run for players who follow the game by screen reader:
// every text the game prints and every line the player types, as UTF-8
// lines in the order they appear, one line for each line the console ends.

#include <ostream>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

class Transcript final : public TextListener {
public:
    explicit Transcript(std::ostream& out) : out_(out) {}
    ~Transcript() { finish(); }
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    void text(std::string_view cp866) override { line_ += cp866; }
    void line_end() override;
    // Writes the line still open (the error report ends the run without ending its line).
    void finish() { line_end(); }

private:
    std::ostream& out_;
    std::string line_;  // code page 866, since the last line end
};

}  // namespace console
