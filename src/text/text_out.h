#pragma once
// Where text goes that someone follows as it is written (a transcript's
// file, the page's live region): pieces of text, and a flush wherever what
// is written so far should reach its reader at once. No iostreams, so that
// the page carries none of their locale machinery.

#include <string_view>

namespace text {

class TextOut {
public:
    virtual void write(std::string_view text) = 0;
    virtual void flush() = 0;

protected:
    ~TextOut() = default;
};

}  // namespace text
