#include "run/transcript.h"

#include "text/cp866.h"

namespace run {

using text::utf8_from_cp866;

// Trailing blanks are held back, and lines left blank are not written: the
// game clears its message line by printing spaces over it, which a reader
// need not hear.
void Transcript::text(std::string_view cp866) {
    const auto last = cp866.find_last_not_of(' ');
    if (last == std::string_view::npos) {
        blanks_ += cp866;
        return;
    }
    out_.write(utf8_from_cp866(blanks_));
    out_.write(utf8_from_cp866(cp866.substr(0, last + 1)));
    out_.flush();  // a screen reader follows the file as it grows
    blanks_.assign(cp866.substr(last + 1));
    line_written_ = true;
}

void Transcript::line_end() {
    if (line_written_) {
        out_.write("\n");
        out_.flush();
    }
    blanks_.clear();
    line_written_ = false;
}

}  // namespace run
