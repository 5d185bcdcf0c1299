#pragma once
// Text kept in memory, whole: a test's transcript or recording.

#include <string>
#include <string_view>

#include "text/text_out.h"

class StringOut final : public text::TextOut {
public:
    void write(std::string_view text) override { text_ += text; }
    void flush() override {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};
