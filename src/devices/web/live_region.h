#pragma once
// An output stream into the page's live region: every line written to it is
// read out by a screen reader as it appears. The transcript writes into it;
// `on_write` hears of every character written.

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

#include "devices/web/web_device.h"

namespace console {

class LiveRegion final : private std::streambuf, public std::ostream {
public:
    explicit LiveRegion(std::function<void()> on_write = {})
        : std::ostream(static_cast<std::streambuf*>(this)), on_write_(std::move(on_write)) {}

    // Reads out what the line not finished yet has gained since it was last
    // read out: a prompt that waits for its answer.
    void announce_open_line() {
        if (line_.size() <= announced_) return;
        page::announce(line_.substr(announced_));
        announced_ = line_.size();
    }

private:
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        if (on_write_) on_write_();
        if (c == '\n') {
            // what the prompt read out at its wait lacked: the answer
            const auto rest = line_.find_first_not_of(' ', announced_);
            if (rest != std::string::npos) page::announce(line_.substr(rest));
            line_.clear();
            announced_ = 0;
        } else {
            line_ += static_cast<char>(c);
        }
        return c;
    }

    std::function<void()> on_write_;
    std::string line_;           // UTF-8, since the last line end
    std::size_t announced_ = 0;  // how much of it has been read out already
};

}  // namespace console
