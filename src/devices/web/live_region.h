#pragma once
// Text into the page's live region: every line written to it is read out
// by a screen reader as it appears. The transcript writes into it;
// `take_typed`, called at every piece written, gives what line input showed
// typed, which was read out as it was typed and is not read again as the
// answer that ends the line.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "devices/web/web_device.h"
#include "text/text_out.h"

namespace devices::web {

using text::TextOut;

class LiveRegion final : public TextOut {
public:
    explicit LiveRegion(std::function<std::string()> take_typed = {}) : take_typed_(std::move(take_typed)) {}

    void write(std::string_view text) override {
        if (take_typed_ && !text.empty()) typed_ += take_typed_();
        for (const char c : text) {
            if (c == '\n') {
                // what the prompt read out at its wait lacked: the answer,
                // unless it was heard as it was typed
                const auto rest = line_.find_first_not_of(' ', announced_);
                if (rest != std::string::npos && line_.compare(rest, std::string::npos, typed_) != 0) {
                    page::announce(line_.substr(rest));
                }
                line_.clear();
                typed_.clear();
                announced_ = 0;
            } else {
                line_ += c;
            }
        }
    }
    // Lines are read out as they end, and an open line only when the game waits.
    void flush() override {}

    // Reads out what the line not finished yet has gained since it was last
    // read out: a prompt that waits for its answer.
    void announce_open_line() {
        if (line_.size() <= announced_) return;
        page::announce(line_.substr(announced_));
        announced_ = line_.size();
    }

private:
    std::function<std::string()> take_typed_;
    std::string typed_;          // UTF-8, what line input showed typed on this line
    std::string line_;           // UTF-8, since the last line end
    std::size_t announced_ = 0;  // how much of it has been read out already
};

}  // namespace devices::web
