#pragma once
// A stream (a file, a string) as a TextOut, for the programs and tests that
// write transcripts and recordings into streams.

#include <ostream>
#include <string_view>

#include "text/text_out.h"

namespace run {

using text::TextOut;

class StreamOut final : public TextOut {
public:
    explicit StreamOut(std::ostream& out) : out_(out) {}
    void write(std::string_view text) override { out_.write(text.data(), static_cast<std::streamsize>(text.size())); }
    void flush() override { out_.flush(); }

private:
    std::ostream& out_;
};

}  // namespace run
