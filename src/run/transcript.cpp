#include "run/transcript.h"

#include "console/cp866.h"

namespace console {

// Trailing blanks are dropped, and so are lines left blank: the game clears
// its message line by printing spaces over it, which a reader need not hear.
void Transcript::line_end() {
    const auto last = line_.find_last_not_of(' ');
    if (last != std::string::npos) {
        line_.erase(last + 1);
        out_ << utf8_from_cp866(line_) << '\n';
        out_.flush();  // a screen reader follows the file as it grows
    }
    line_.clear();
}

}  // namespace console
