#include "devices/window/window_device.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "aid/reading_aid.h"
#include "aid/strip.h"
#include "console/end.h"
#include "console/render.h"
#include "devices/audio/sdl_audio.h"
#include "devices/platform/quit_signals.h"
#include "devices/platform/real_clock.h"
#include "devices/platform/say.h"
#include "devices/window/latency_log.h"
#include "devices/window/sdl_keys.h"
#include "devices/window/sdl_video.h"
#include "devices/window/window_drawer.h"
#include "devices/window/window_scaler.h"
#include "devices/window/window_screenshot.h"
#include "devices/window/window_system.h"

namespace devices::window {

using namespace console;
using namespace devices::platform;
using namespace devices::audio;

namespace {

constexpr const char* kTitle = "Быки и коровы";
// A pause looks at the window this often, so that a close ends it at once.
constexpr double kPauseSlice = 0.02;
// A step that reads the clock over and over (the computer's draw) looks at
// the window this often: a close or a lost X server ends it at once.
constexpr auto kBusyLook = std::chrono::milliseconds(10);
// Where SDL's events cannot be waited for on the X connection and no
// QuitWaker runs, the longest sleep in SDL: a quit signal is seen after it.
constexpr int kSdlWaitLimitMs = 1000;
// How long the title tells where a screenshot went before it is the plain
// title again.
constexpr double kTitleNoteSeconds = 2.0;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

class WindowDevice final : public Window {
public:
    WindowDevice(const WindowOptions& options, std::string& error);
    bool opened() const { return window_ != nullptr; }

    void present(const Screen& screen) override;
    void pump_keys(KeyQueue& keys, double max_wait) override;
    void pause(double seconds) override;
    double clock_reading() override;
    void wait_for_next_tick(double reading, int /*readings*/) override { pause(seconds_to_next_tick(reading)); }
    void queue_tone(double frequency, double seconds) override { tones_.queue_tone(frequency, seconds); }
    int tones_pending() override { return tones_.tones_pending(); }
    void drain_tones() override;
    void hold_until_key() override;
    SoundEnd sound_end() const override { return &devices::audio::end_if_sound_holds; }
    void set_last_words(std::function<void(int status)> last_words) override {
        devices::platform::set_last_words(std::move(last_words));
    }

private:
    bool open_window(const WindowOptions& options, std::string& error);
    // The frame (and what the drawer keeps of it) at its size.
    bool make_frame(std::string& error);
    // The strip put where `strip` says, the last screen drawn again.
    void lay_out(const StripPlace& strip);
    void draw();
    // Only frame rows [first, last) changed since the last draw.
    void draw_rows(int first, int last);
    // The frame's rows for this screen: the picture alone, or with the
    // reading aid the 640x480 picture (the text screen in its middle) and
    // the strip below or beside it. Returns the rows.
    int render_frame(const Screen& screen);
    void set_fullscreen(bool full);
    void take_screenshot();
    void show_title_note(const std::string& note);
    void restore_title_when_due();
    void set_title(const std::string& title);
    void handle_own_events();
    bool busy_look_due();
    int wait_timeout(std::optional<SteadyTime> deadline) const;
    void sleep_for_events(int timeout_ms);
    bool handle_event(const SDL_Event& event, KeyQueue& keys);
    // The window closed: the run ends with 0 (a lost display ends it otherwise).
    [[noreturn]] void quit();
    bool take_queued_events(KeyQueue& keys);
    void handle_window_events();

    FrameView frame_view() const { return {frame_.data(), frame_width_, full_height_, frame_height_, surround_}; }
    std::span<std::uint32_t> frame_rows(int from, int to) {
        return std::span(frame_.data() + static_cast<std::ptrdiff_t>(from) * frame_width_,
                         static_cast<std::size_t>(to - from) * static_cast<std::size_t>(frame_width_));
    }

    SdlVideo video_;
    // The reading aid, if any: its strip under or beside the picture, chosen
    // as the window opens, so that the picture keeps its scale.
    const bool english_;
    StripPlace strip_;
    StripPlace windowed_strip_;   // the strip's place out of fullscreen
    std::optional<Screen> last_;  // with the strip: the screen shown, for a new layout
    int frame_width_ = kWidth;    // the picture and a strip beside it
    int full_height_ = kHeight;   // the picture and a strip under it
    aid::Reader aid_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::optional<X11Events> x11_;         // where SDL's events come from, under X
    std::optional<QuitWaker> quit_waker_;  // elsewhere
    KeyReader key_reader_;
    // No window manager: fullscreen is a borderless window over the display.
    bool own_fullscreen_ = false;
    bool fullscreen_ = false;
    int windowed_scale_ = 1;
    // How the frame reaches the display, chosen as the window opens.
    std::unique_ptr<Drawer> drawer_;
    std::vector<std::uint32_t> frame_;
    // The frame as the window shows it, to find the rows a new one changes.
    std::vector<std::uint32_t> shown_;
    // The game's picture, rendered before it goes into a frame with a strip.
    std::vector<std::uint32_t> picture_;
    int frame_height_ = kTextAreaHeight;
    // The game's own screen within the frame (what a screenshot saves).
    int picture_top_ = 0;
    int picture_height_ = kTextAreaHeight;
    std::uint32_t surround_ = kBlackPixel;
    // When the title's note about a screenshot gives way to the plain title.
    std::optional<SteadyTime> title_reset_;
    // When a busy step next looks at the window.
    SteadyTime next_busy_look_{};
    TonePlayer tones_;
    LatencyLog latency_;
};

WindowDevice::WindowDevice(const WindowOptions& options, std::string& error)
    : english_(options.english), tones_(options.mute) {
    if (!video_.on_a_display(error)) return;
    if (!open_window(options, error)) window_.reset();
}

// The window is made hidden, put at its final size and place, and only
// then shown: it is mapped once, as it stays.
bool WindowDevice::open_window(const WindowOptions& options, std::string& error) {
    if (english_) {
        windowed_strip_ = strip_ = strip_for_display(options.scale, false);
        aid_ = aid::Reader(strip_.shape);
        frame_width_ = strip_.frame_width();
        full_height_ = strip_.frame_height();
        picture_.resize(static_cast<std::size_t>(kWidth) * kHeight);
    }
    windowed_scale_ = window_scale(options.scale, full_height_, frame_width_);
    const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   frame_width_ * windowed_scale_, full_height_ * windowed_scale_, flags));
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    set_legacy_title(window_.get(), kTitle);
    if (!make_frame(error)) return false;
    x11_.emplace(window_.get());
    if (!x11_->available()) quit_waker_.emplace();
    own_fullscreen_ = !window_manager_runs(window_.get());
    if (english_) frame_height_ = full_height_;
    if (options.fullscreen) set_fullscreen(true);
    SDL_ShowWindow(window_.get());
    drawer_ = choose_drawer(window_.get(), frame_view());
    if (!drawer_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    draw();
    return true;
}

bool WindowDevice::make_frame(std::string& error) {
    const std::size_t pixels = static_cast<std::size_t>(frame_width_) * static_cast<std::size_t>(full_height_);
    frame_.assign(pixels, kBlackPixel);
    shown_.assign(pixels, kBlackPixel);
    if (drawer_ && !drawer_->frame_made(frame_view())) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Full-screen on a wide display the strip may go beside the picture where
// in the window it went under it (or the other way): the frame is made
// again for it and the last screen rendered into it.
void WindowDevice::lay_out(const StripPlace& strip) {
    strip_ = strip;
    aid_ = aid::Reader(strip.shape);
    frame_width_ = strip.frame_width();
    full_height_ = strip.frame_height();
    frame_height_ = full_height_;
    std::string error;
    if (!make_frame(error)) {
        say(error);
        return;
    }
    if (last_) render_frame(*last_);
}

// Only the rows that changed go to the display (a typed key changes one
// text row), unless the picture's height or its surround changed.
void WindowDevice::present(const Screen& screen) {
    // Around the graphics screen shows what colour 0 shows (the EGA palette
    // value the background setting chose); around the text screen, black.
    const std::uint32_t surround = screen.mode == Mode::graphics ? ega_colour(screen.palette0) : kBlackPixel;
    if (english_) last_ = screen;
    const int height = render_frame(screen);
    const bool whole = height != frame_height_ || surround != surround_;
    frame_height_ = height;
    surround_ = surround;
    const auto row_changed = [&](int y) {
        const auto offset = static_cast<std::ptrdiff_t>(y) * frame_width_;
        const auto bytes = static_cast<std::size_t>(frame_view().pitch());
        return std::memcmp(frame_.data() + offset, shown_.data() + offset, bytes) != 0;
    };
    int first = 0, last = frame_height_;
    if (!whole) {
        while (first < last && !row_changed(first)) ++first;
        while (last > first && !row_changed(last - 1)) --last;
    }
    if (first < last) draw_rows(first, last);
    latency_.presented();
    tones_.prepare();  // once the first screen shows
    // What the X server sent is read (a lost server ends the run there); the
    // events wait for the next pump.
    if (busy_look_due()) SDL_PumpEvents();
}

int WindowDevice::render_frame(const Screen& screen) {
    picture_height_ = frame_height(screen);
    picture_top_ = english_ ? (kHeight - picture_height_) / 2 : 0;
    if (!english_) {
        render(screen, frame_rows(0, picture_height_));
        return picture_height_;
    }
    // The picture in the frame's first 640 columns, black above and below
    // the text screen; the strip under it or beside it.
    std::fill(picture_.begin(), picture_.end(), kBlackPixel);
    render(screen, std::span(picture_.data() + static_cast<std::ptrdiff_t>(picture_top_) * kWidth,
                             static_cast<std::size_t>(picture_height_) * kWidth));
    for (int y = 0; y < kHeight; ++y) {
        const auto row = picture_.begin() + static_cast<std::ptrdiff_t>(y) * kWidth;
        std::copy(row, row + kWidth, frame_rows(y, y + 1).begin());
    }
    if (aid_.update(screen)) {
        const int top = strip_.beside ? 0 : kHeight;
        const auto strip = frame_rows(top, full_height_).subspan(strip_.beside ? static_cast<std::size_t>(kWidth) : 0);
        aid::render_strip(aid_.lines(), strip_.shape, strip, frame_width_);
    }
    return full_height_;
}

void WindowDevice::draw() { draw_rows(0, frame_height_); }

void WindowDevice::draw_rows(int first, int last) {
    std::copy(frame_.begin() + static_cast<std::ptrdiff_t>(first) * frame_width_,
              frame_.begin() + static_cast<std::ptrdiff_t>(last) * frame_width_,
              shown_.begin() + static_cast<std::ptrdiff_t>(first) * frame_width_);
    drawer_->draw(frame_view(), first, last);
}

// Fullscreen covers the window's display; the picture stands in its middle
// at the largest whole scale (draw). Without a window manager the window
// itself is moved and sized, since nobody else would.
void WindowDevice::set_fullscreen(bool full) {
    fullscreen_ = full;
    if (english_) {
        const StripPlace strip = full ? strip_for_display(0, true) : windowed_strip_;
        if (!(strip == strip_)) lay_out(strip);
    }
    SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
    if (!own_fullscreen_) {
        SDL_SetWindowFullscreen(window_.get(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    SDL_SetWindowBordered(window_.get(), full ? SDL_FALSE : SDL_TRUE);
    SDL_Rect display{0, 0, frame_width_ * windowed_scale_, full_height_ * windowed_scale_};
    const int index = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
    if (full) SDL_GetDisplayBounds(index, &display);
    SDL_SetWindowSize(window_.get(), display.w, display.h);
    if (full) {
        SDL_SetWindowPosition(window_.get(), display.x, display.y);
    } else {
        SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED_DISPLAY(index),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(index));
    }
}

// The screen as the window shows it, at its own size (640x480; the text
// screen 640x400, as the headless dumps have it): the same picture a
// headless dump of that screen holds, without the reading aid's strip. A
// failure shows in the title and on standard error; the game goes on.
void WindowDevice::take_screenshot() {
    std::string error;
    std::vector<std::uint32_t> pixels;
    for (int y = picture_top_; y < picture_top_ + picture_height_; ++y) {
        const auto row = frame_rows(y, y + 1);
        pixels.insert(pixels.end(), row.begin(), row.begin() + kWidth);
    }
    const auto name = save_screenshot(pixels, picture_height_, error);
    if (!name) say(error);
    show_title_note(name ? "screenshot " + *name : "no screenshot: " + error);
}

// A plain hyphen: with an em dash, Xlib leaves the window's UTF-8 title
// (the one window managers show) unchanged.
void WindowDevice::show_title_note(const std::string& note) {
    set_title(std::string(kTitle) + " - " + note);
    title_reset_ = steady_after(kTitleNoteSeconds);
}

void WindowDevice::set_title(const std::string& title) {
    SDL_SetWindowTitle(window_.get(), title.c_str());
    set_legacy_title(window_.get(), title.c_str());
}

void WindowDevice::restore_title_when_due() {
    if (!title_reset_ || std::chrono::steady_clock::now() < *title_reset_) return;
    set_title(kTitle);
    title_reset_.reset();
}

// What the window does on its own while the game waits: a quit signal ends
// the run; the title's note and the idle audio device go when due.
void WindowDevice::handle_own_events() {
    end_on_quit_signal();
    restore_title_when_due();
    tones_.release_if_quiet();
}

// Milliseconds SDL may sleep for an event: until `deadline` or the window's
// own next timer, whichever comes first; -1 (no limit) when there is neither.
int WindowDevice::wait_timeout(std::optional<SteadyTime> deadline) const {
    return milliseconds_until(earliest(deadline, earliest(title_reset_, tones_.next_event())));
}

void WindowDevice::quit() {
    end_if_display_lost(window_.get());
    throw ProgramEnd{0, {}};
}

// Returns whether the event brought a key. Keys that find the keyboard
// queue full are dropped, as the PC keyboard drops them.
bool WindowDevice::handle_event(const SDL_Event& event, KeyQueue& keys) {
    switch (event.type) {
        case SDL_QUIT: quit();
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                draw();
            }
            return false;
        case SDL_KEYDOWN:
            if (is_screenshot_key(event.key.keysym)) {
                if (event.key.repeat == 0) take_screenshot();
                return false;
            }
            break;
        case SDL_TEXTINPUT: break;
        case SDL_KEYUP: key_reader_.read(event); return false;
        case SDL_SYSWMEVENT:
            if (const auto alt = alt_of_system_key_event(event)) key_reader_.note_press_alt(*alt);
            return false;
        default: return false;  // the quit waker's own too: the signal is looked at next
    }
    const EventKeys got = key_reader_.read(event);
    if (got.toggle_fullscreen) {
        set_fullscreen(!fullscreen_);
        draw();
    }
    for (std::size_t i = 0; i < got.count; ++i) keys.push(got.keys[i]);
    if (got.count > 0) latency_.key_taken();
    return got.count > 0;
}

// Sleeps until an event comes, the wait is over or one of the window's own
// timers is due; a quit signal wakes it, and the loop looks at the signal
// first. An endless wait returns only with a key.
void WindowDevice::pump_keys(KeyQueue& keys, double max_wait) {
    latency_.forget_key();
    handle_own_events();
    std::optional<SteadyTime> deadline;
    if (max_wait != kWaitForever) deadline = steady_after(std::max(max_wait, 0.0));
    for (;;) {
        SDL_PumpEvents();
        if (take_queued_events(keys) || (deadline && std::chrono::steady_clock::now() >= *deadline)) return;
        sleep_for_events(wait_timeout(deadline));
        handle_own_events();
    }
}

// SDL has read all that had come (SDL_PumpEvents): what comes next shows
// on the X connection. Elsewhere SDL waits, woken by the QuitWaker on a
// quit signal (or, without one, for a second at most).
void WindowDevice::sleep_for_events(int timeout_ms) {
    if (x11_ && x11_->available()) {
        x11_->wait(timeout_ms);
        return;
    }
    const bool woken = quit_waker_ && quit_waker_->running();
    const int limited = woken ? timeout_ms : timeout_ms < 0 ? kSdlWaitLimitMs : std::min(timeout_ms, kSdlWaitLimitMs);
    SDL_WaitEventTimeout(nullptr, limited);
}

// Handles the events SDL has already read, without asking the window
// system again; returns whether a key came.
bool WindowDevice::take_queued_events(KeyQueue& keys) {
    bool got = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        got = handle_event(event, keys) || got;
    }
    return got;
}

// Without reading keys: they stay queued in SDL, in order, for the next pump.
void WindowDevice::handle_window_events() {
    SDL_PumpEvents();
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) quit();
    bool redraw = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
        redraw = redraw || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    }
    if (redraw) draw();
}

void WindowDevice::pause(double seconds) {
    pause_checked(seconds, [this] {
        handle_own_events();
        handle_window_events();
        return std::optional(steady_after(kPauseSlice));
    });
}

// A step that reads the clock over and over looks at the window now and
// then: a close ends it, a lost X server ends the run.
double WindowDevice::clock_reading() {
    end_on_quit_signal();
    if (busy_look_due()) {
        handle_own_events();
        handle_window_events();
    }
    return clock_of_the_day();
}

// Whether a step between the game's waits (it draws, or reads the clock)
// should look at the window: every kBusyLook.
bool WindowDevice::busy_look_due() {
    const SteadyTime now = std::chrono::steady_clock::now();
    if (now < next_busy_look_) return false;
    next_busy_look_ = now + kBusyLook;
    return true;
}

void WindowDevice::drain_tones() {
    tones_.drain([this] {
        handle_own_events();
        handle_window_events();
    });
}

// Keys typed before the screen came are not an answer to it. Window events
// and the window's own keys (screenshots, fullscreen) are handled as ever.
void WindowDevice::hold_until_key() {
    try {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
        KeyQueue keys;
        pump_keys(keys, kWaitForever);
    } catch (const ProgramEnd&) {
        // closed, or a quit signal: the run ends as the error report ended it
    }
}

}  // namespace

std::unique_ptr<Window> open_window(const WindowOptions& options, std::string& error) {
    auto device = std::make_unique<WindowDevice>(options, error);
    if (!device->opened()) return nullptr;
    return device;
}

}  // namespace devices::window
