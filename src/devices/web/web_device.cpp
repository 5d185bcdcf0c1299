#include "devices/web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>
#include <utility>

#include "aid/reading_aid.h"
#include "console/render.h"
#include "devices/web/page_keys.h"
#include "text/cp866.h"

// The page's side of every call (page.js, as Module.page). The EM_ASYNC_JS
// ones hand control back to the browser until their promise settles.
// Their bodies are JavaScript, which clang-format would garble.
// clang-format off
EM_JS(void, bc_present, (const std::uint8_t* rgba, int bytes, int height), {
    Module.page.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, bytes), height);
});
EM_JS(int, bc_take_keys, (int* out, int room), {
    const keys = Module.page.takeKeys(room);
    keys.forEach((key, i) => {
        HEAP32[(out >> 2) + 2 * i] = key.kind;
        HEAP32[(out >> 2) + 2 * i + 1] = key.value;
    });
    return keys.length;
});
EM_ASYNC_JS(void, bc_wait_for_key, (double seconds), { await Module.page.waitForKey(seconds); });
EM_ASYNC_JS(void, bc_sleep, (double seconds), { await Module.page.sleep(seconds); });
EM_JS(double, bc_clock_seconds, (), { return Module.page.clockSeconds(); });
EM_JS(void, bc_queue_tone, (double frequency, double seconds), { Module.page.queueTone(frequency, seconds); });
EM_JS(int, bc_tones_pending, (), { return Module.page.tonesPending(); });
EM_JS(double, bc_tone_seconds_left, (), { return Module.page.toneSecondsLeft(); });
EM_JS(void, bc_english, (const char* utf8), {
    if (Module.page.english) Module.page.english(UTF8ToString(utf8));
});
EM_JS(void, bc_announce, (const char* utf8), { Module.page.announce(UTF8ToString(utf8)); });
EM_JS(void, bc_expect_any_key, (), { Module.page.expectAnyKey(); });
EM_JS(void, bc_expect_key_to_stay, (), { Module.page.expectKeyToStay(); });
EM_JS(void, bc_note_latin_only, (), { Module.page.noteLatinOnly(); });
EM_JS(char*, bc_replay_part, (int part), {
    const text = Module.page.replayPart(part);
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(char*, bc_clock_text, (), {
    const text = Module.page.clockText();
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, bc_start_clock, (double seconds), { Module.page.startClock(seconds); });
EM_JS(void, bc_refuse_clock, (const char* why), { Module.page.refuseClock(UTF8ToString(why)); });
EM_JS(void, bc_show_end, (int status, const char* report, const char* fault), {
    Module.page.showEnd(status, UTF8ToString(report), UTF8ToString(fault));
});
EM_ASYNC_JS(void, bc_wait_for_restart, (), { await Module.page.waitForRestart(); });
// clang-format on

namespace devices::web {

using console::CellPos;
using text::cp866_byte;

using text::utf8_from_cp866;
using console::kWaitForever;

using console::Screen;
using console::Key;
using console::KeyQueue;
using console::kColumns;
using console::kWidth;
using console::kHeight;
using console::tick_clock;
using console::render;
using console::frame_height;

namespace {

constexpr int kKeysPerTake = 16;

std::optional<Key> key_from_page(int kind, int value) {
    switch (kind) {
        case kCharacter: {
            const int byte = cp866_byte(static_cast<char32_t>(value));
            if (byte <= 0) return std::nullopt;  // not in code page 866
            return Key::character(static_cast<std::uint8_t>(byte));
        }
        case kControl: return Key::character(static_cast<std::uint8_t>(value));
        case kExtended: return Key::extended(static_cast<std::uint8_t>(value));
        default: return std::nullopt;
    }
}

// The characters of row `row` as shown, in code page 866.
std::string row_text(const Screen& screen, int row) {
    std::string text;
    for (int col = 1; col <= kColumns; ++col) text += static_cast<char>(screen.shown_char(row, col));
    return text;
}

// How a screen reader says characters typed or erased.
std::string spoken(std::string_view cp866, std::string_view erased_prefix) {
    const std::string characters = cp866 == " " ? std::string("пробел") : utf8_from_cp866(cp866);
    return std::string(erased_prefix) + characters;
}

// The characters of `row` from column `from` up to `to` (not included),
// without the blanks around them, in UTF-8.
std::string typed_between(std::string_view row, int from, int to) {
    if (to <= from) return {};
    const auto typed = row.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from));
    const auto first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return utf8_from_cp866(typed.substr(first, typed.find_last_not_of(' ') - first + 1));
}

// A copy of the page's text, which it gave in memory of malloc; nothing for null.
std::optional<std::string> taken_text(char* text) {
    if (!text) return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

}  // namespace

// The frame is left unfilled: present() writes every pixel it hands on.
WebDevice::WebDevice() : frame_(new std::uint32_t[static_cast<std::size_t>(kWidth) * kHeight]) {}

// The page draws the frame 1:1 into its 640x480 canvas; the text screen's
// 640x400 stands in the middle, black above and below, as in the window.
void WebDevice::present(const Screen& screen) {
    const int height = frame_height(screen);
    const auto pixels = std::span(frame_.get(), static_cast<std::size_t>(kWidth) * height);
    follow_typing(screen);
    render(screen, pixels, console::PixelOrder::rgba_bytes);
    bc_present(reinterpret_cast<const std::uint8_t*>(pixels.data()), static_cast<int>(pixels.size_bytes()), height);
    if (aid_.update(screen)) bc_english(aid::plain_text(aid_.lines()).c_str());
}

// Reads out the characters line input gained or lost since the last frame,
// along its row (a jump to another row, a scroll, is not followed).
void WebDevice::follow_typing(const Screen& screen) {
    if (!screen.typing_cell) {
        typing_at_.reset();
        return;
    }
    const CellPos at = *screen.typing_cell;
    std::string row = row_text(screen, at.row);
    if (!typing_at_) typing_from_ = at;
    typed_ = typing_from_.row == at.row ? typed_between(row, typing_from_.col, at.col) : std::string();
    if (typing_at_ && typing_at_->row == at.row) {
        const auto from = static_cast<std::size_t>(std::min(at.col, typing_at_->col) - 1);
        const auto count = static_cast<std::size_t>(std::abs(at.col - typing_at_->col));
        if (at.col > typing_at_->col) page::announce(spoken(std::string_view(row).substr(from, count), ""));
        if (at.col < typing_at_->col)
            page::announce(spoken(std::string_view(typing_row_).substr(from, count), "стёрто "));
    }
    typing_at_ = at;
    typing_row_ = std::move(row);
}

std::string WebDevice::take_typed() {
    typing_at_.reset();
    return std::exchange(typed_, {});
}

bool WebDevice::take_keys(KeyQueue& keys) {
    bool got = false;
    std::array<int, 2 * kKeysPerTake> taken{};
    for (;;) {
        const int room = static_cast<int>(std::min<std::size_t>(KeyQueue::kCapacity - keys.size(), kKeysPerTake));
        if (room <= 0) return got;
        const int count = bc_take_keys(taken.data(), room);
        for (int i = 0; i < count; ++i) {
            if (typing_at_ && taken[2 * i] == kCharacter && taken[2 * i + 1] > console::keys::last_typed) {
                // A letter beyond what line input takes (a Cyrillic one) gets the page's note.
                bc_note_latin_only();
            }
            if (const auto key = key_from_page(taken[2 * i], taken[2 * i + 1])) got = keys.push(*key) || got;
        }
        if (count < room) return got;
    }
}

// An endless `max_wait` waits for the next key with no timer at all.
// A wait for any key is hinted at once, when the game settles into it.
void WebDevice::pump_keys(KeyQueue& keys, double max_wait) {
    if (take_keys(keys)) {
        any_key_ = false;
        return;
    }
    if (max_wait <= 0 || keys.full()) return;
    if (on_wait) on_wait();
    if (any_key_ && max_wait == kWaitForever) {
        any_key_ = false;
        bc_expect_any_key();
    }
    bc_wait_for_key(max_wait);
    if (take_keys(keys)) any_key_ = false;
}

// Said once, as the countdown starts: its numbers say nothing of the key.
void WebDevice::expect_key_to_stay() { bc_expect_key_to_stay(); }

void WebDevice::pause(double seconds) {
    if (seconds > 0) bc_sleep(seconds);
}

double WebDevice::clock_reading() { return tick_clock(bc_clock_seconds()); }

void WebDevice::wait_for_next_tick(double reading, int /*readings*/) {
    pause(console::seconds_until_tick_after(reading, bc_clock_seconds()));
}

void WebDevice::queue_tone(double frequency, double seconds) { bc_queue_tone(frequency, seconds); }

int WebDevice::tones_pending() { return bc_tones_pending(); }

void WebDevice::drain_tones() {
    for (double left = bc_tone_seconds_left(); left > 0; left = bc_tone_seconds_left()) bc_sleep(left);
}

namespace page {

void announce(const std::string& utf8) { bc_announce(utf8.c_str()); }

std::optional<Recording> requested_replay() {
    auto name = taken_text(bc_replay_part(0));
    auto text = taken_text(bc_replay_part(1));
    if (!name || !text) return std::nullopt;
    return Recording{std::move(*name), std::move(*text)};
}

std::optional<std::string> requested_clock() { return taken_text(bc_clock_text()); }

void start_clock(double seconds) { bc_start_clock(seconds); }

void refuse_clock(const std::string& why) { bc_refuse_clock(why.c_str()); }

void show_end(int status, const std::string& report, const std::string& fault) {
    bc_show_end(status, report.c_str(), fault.c_str());
}

void wait_for_restart() { bc_wait_for_restart(); }

}  // namespace page

}  // namespace devices::web
