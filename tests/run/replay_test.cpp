// Recording and replaying runs: a recorded run replays frame for frame on
// another device, the golden recordings still play the same whole games,
// and a damaged or diverging recording stops with the line at fault.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "console/end.h"
#include "game_run.h"
#include "run/recorder.h"
#include "run/replay_file.h"
#include "run/replayer.h"
#include "run/transcript.h"
#include "string_out.h"

using console::Key;
using devices::headless::KeyScript;
using run::ReplayScript;

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A short run of the menus, as the recorder wrote it: "2", the about page
// left with "x", F1 (dropped) and "3", the countdown run out, the farewell
// left with "z".
constexpr std::string_view kMenuRun =
    "bulls-cows replay 1\n"
    "# key POINT BYTE | ext POINT SCAN | clock POINT SECONDS [TIMES] | stop POINT CALL STATUS | end POINT STATUS\n"
    "# POINT: how many times the game had asked for keys\n"
    "clock 0 3599.9816021052984\n"
    "key 12 50\n"
    "key 32 120\n"
    "clock 32 3600.7505590103756\n"
    "ext 40 59\n"
    "key 40 51\n"
    "key 89 122\n"
    "end 89 0\n";

std::string golden(const std::string& name) { return std::string(BC_REPLAYS_DIR) + "/" + name; }

KeyScript script_of(const std::string& keys_file) {
    std::string error;
    auto script = KeyScript::parse(read_text(golden(keys_file)), error);
    EXPECT_TRUE(script) << error;
    return script ? *script : KeyScript{};
}

ReplayScript replay_of(const std::string& text) {
    std::string error;
    auto script = ReplayScript::parse(text, error);
    EXPECT_TRUE(script) << error;
    return script ? *script : ReplayScript{};
}

// A headless device for watching a replay: no keys of its own, never tired of waiting.
devices::headless::HeadlessOptions watching(double start_clock) {
    devices::headless::HeadlessOptions options;
    options.start_clock = start_clock;
    options.idle_limit = std::numeric_limits<double>::infinity();
    return options;
}

// What a run showed, frame by frame, and how it ended.
struct Played {
    std::vector<std::size_t> frames;  // a hash of each frame shown
    console::ProgramEnd end;
    game::GameState state;
    std::string last_screen;
    std::string transcript;
};

std::size_t frame_hash(const console::Screen& s) {
    const std::string_view pixels(reinterpret_cast<const char*>(s.pixels.data()), s.pixels.size());
    return std::hash<std::string_view>{}(pixels) ^ (std::hash<std::string>{}(console::to_string(s)) << 1);
}

// Plays the game on `top`, which shows its frames on `shown`.
Played play(console::Device& top, devices::headless::HeadlessDevice& shown,
            const std::function<void(int)>& at_end = {}) {
    Played played;
    shown.on_present = [&](const console::Screen& s) { played.frames.push_back(frame_hash(s)); };
    StringOut text;
    run::Transcript transcript(text);
    console::Console con(top);
    con.set_listener(&transcript);
    try {
        played.end = screens::run_game(played.state, con);
    } catch (const console::ScriptEnded&) {
    }
    if (at_end) at_end(played.end.status);
    transcript.finish();
    played.transcript = text.text();
    played.last_screen = console::to_string(con.screen());
    return played;
}

// Records a run of `keys` on a headless device whose clock starts at `start_clock`.
std::string record(KeyScript keys, double start_clock, Played* played = nullptr) {
    devices::headless::HeadlessOptions options;
    options.start_clock = start_clock;
    devices::headless::HeadlessDevice device(std::move(keys), options);
    StringOut file;
    run::write_recording_header(file);
    run::RecordingDevice recorder(device, file);
    const Played p = play(recorder, device, [&](int status) { recorder.finish(status); });
    if (played) *played = p;
    return file.text();
}

Played replay(const std::string& recording, double start_clock = 3 * 3600.0) {
    devices::headless::HeadlessDevice device(KeyScript{}, watching(start_clock));
    run::ReplayDevice replayer(device, replay_of(recording));
    return play(replayer, device, [&](int status) { replayer.check_end(status); });
}

std::string replay_fault(const std::string& recording) {
    try {
        replay(recording);
    } catch (const run::ReplayMismatch& e) {
        return e.what();
    }
    return "no fault";
}

// Replaces the first line that begins with `from` by `to`.
std::string edited(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find("\n" + from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos) return text;
    const auto end = text.find('\n', at + 1);
    return text.replace(at + 1, end - at - 1, to);
}

void expect_same_run(const Played& a, const Played& b) {
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.end.status, b.end.status);
    EXPECT_EQ(a.end.report, b.end.report);
    EXPECT_EQ(a.state.secret, b.state.secret);
    EXPECT_EQ(a.state.computer_guess, b.state.computer_guess);
    EXPECT_EQ(a.transcript, b.transcript);
    EXPECT_EQ(a.last_screen, b.last_screen);
}

// Reads the clock again where the game would wait for its next tick, as
// the game did before it waited.
class ReadsAgain : public run::ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;
    void wait_for_next_tick(double /*reading*/, int /*readings*/) override {}
};

// Records as record() does, on a device that reads again.
std::string record_reading_again(KeyScript keys, double start_clock, Played* played) {
    devices::headless::HeadlessOptions options;
    options.start_clock = start_clock;
    devices::headless::HeadlessDevice device(std::move(keys), options);
    ReadsAgain again(device);
    StringOut file;
    run::write_recording_header(file);
    run::RecordingDevice recorder(again, file);
    *played = play(recorder, device, [&](int status) { recorder.finish(status); });
    return file.text();
}

// Counts the readings the game makes.
class CountsReadings : public run::ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;
    double clock_reading() override {
        ++readings;
        return ForwardingDevice::clock_reading();
    }
    long long readings = 0;
};

// The clock readings a recording holds.
long long clock_readings(const std::string& recording) {
    std::istringstream lines(recording);
    long long readings = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string item, point, seconds;
        long long times = 1;
        words >> item >> point >> seconds >> times;
        if (item == "clock") readings += times;
    }
    return readings;
}

}  // namespace

// The computer's draws with large replies redraw for many ticks. Waiting
// for each tick gives the same run as reading the clock through it, with
// far fewer readings, and a recording that holds those readings (as every
// recording made before the game waited does) replays with the game
// reading only what it reads waiting. A digit 0 takes up the value drawn
// before it, which a redraw in the same tick may change.
TEST(Replay, DrawsThatWaitForTheTickPlayAsThoseThatReadThroughIt) {
    const struct {
        const char* number;
        const char* call;  // one that the computer wins, so that it opens
    } cases[] = {{"1234", "0"}, {"1034", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        KeyScript keys;
        keys.type("1").type("1").line("Vasya");
        guess(keys, c.number).type(" ").type(c.call).type(" ");
        for (const char* reply : {"1000000", "10000000", "21", "0", "3000000", "10000000"}) {
            keys.line(reply);
            guess(keys, "5678");
        }
        Played reading;
        const std::string read_through = record_reading_again(keys, 43200, &reading);
        Played waiting;
        const std::string waited = record(keys, 43200, &waiting);
        expect_same_run(reading, waiting);
        EXPECT_GT(clock_readings(read_through), 5 * clock_readings(waited))
            << clock_readings(read_through) << " against " << clock_readings(waited);
        expect_same_run(replay(waited), waiting);

        devices::headless::HeadlessDevice device(KeyScript{}, watching(3 * 3600.0));
        run::ReplayDevice replayer(device, replay_of(read_through));
        CountsReadings counted(replayer);
        expect_same_run(play(counted, device, [&](int status) { replayer.check_end(status); }), waiting);
        EXPECT_EQ(counted.readings, clock_readings(waited));
    }
}

TEST(Replay, AWholeGamePlaysFrameForFrameOnADeviceWithAnotherClock) {
    const struct {
        const char* keys;
        int status;  // the farewell, the error report
    } cases[] = {{"win.keys", 0}, {"loss.keys", 6}};
    for (const auto& c : cases) {
        Played original;
        const std::string recording = record(script_of(c.keys), 12 * 3600.0, &original);
        const Played again = replay(recording, 23 * 3600.0 + 59 * 60);
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(original.end.status, c.status);
        EXPECT_GT(original.frames.size(), 50u);
        expect_same_run(original, again);
    }
}

TEST(Replay, TheGoldenRecordingsStillPlayTheirGames) {
    const struct {
        const char* name;
        int status;
        const char* last_line;
    } cases[] = {
        {"win", 0, "Брумзель.Lumo.1998"},
        {"loss", 6, "Error 6  at pgm-ctr: 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const Played played = replay(read_text(golden(name + ".replay")));
        EXPECT_EQ(played.end.status, c.status);
        EXPECT_EQ(played.transcript, read_text(golden(name + ".transcript.txt")));
        EXPECT_EQ(played.last_screen, read_text(golden(name + ".screen.txt")));
        EXPECT_NE(played.transcript.find(std::string(c.last_line) + "\n"), std::string::npos);
    }
    // What the golden games hold, so that a regenerated recording still shows them.
    const std::string win = read_text(golden("win.transcript.txt"));
    EXPECT_NE(win.find("Похоже,ты обломался:я НАЧИНАЮ!!!"), std::string::npos);
    EXPECT_NE(win.find("На этот раз тебе повезло!!! Ты Выиграл..."), std::string::npos);
    const std::string loss = read_text(golden("loss.transcript.txt"));
    EXPECT_NE(loss.find("Ну что ж,я думаю ты можешь начать первым!"), std::string::npos);
    EXPECT_NE(loss.find("Похоже,тебе надобно еще потренироваться,СЫНОК!!!"), std::string::npos);
}

TEST(Replay, TheRecorderWritesKeysClockRunsAndTheEnd) {
    const std::string recording =
        record(KeyScript{}.wait(0.2).key(Key::extended(console::scan::f1)).type("3").wait(5).type("q"), 100.0);
    std::istringstream lines(recording);
    std::vector<std::string> items;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') items.push_back(line.substr(0, line.find(' ')));
    }
    // The header, the clock of start_up, F1 and "3" in one keys call, the
    // farewell's key, and the end.
    EXPECT_EQ(items, (std::vector<std::string>{"bulls-cows", "clock", "ext", "key", "key", "end"}));
    const auto f1 = recording.find("\next ");
    const auto f1_point = recording.substr(f1 + 5, recording.find(' ', f1 + 5) - f1 - 5);
    EXPECT_NE(recording.find("\next " + f1_point + " 59\nkey " + f1_point + " 51\n"), std::string::npos) << recording;
    EXPECT_EQ(recording.back(), '\n');
    // The generator reads the clock again and again within a tick: those
    // readings make one line with their count.
    std::istringstream game(record(script_of("win.keys"), 12 * 3600.0));
    int repeated = 0;
    std::string previous;  // point and seconds of the clock line before
    for (std::string line; std::getline(game, line);) {
        std::istringstream words(line);
        std::string item, point, seconds, times;
        words >> item >> point >> seconds >> times;
        if (item != "clock") {
            previous.clear();
            continue;
        }
        repeated += !times.empty();
        EXPECT_NE(point + " " + seconds, previous);
        previous = point + " " + seconds;
    }
    EXPECT_GT(repeated, 0);
}

// A headless device noting every clock reading it gives.
class ClockLog : public devices::headless::HeadlessDevice {
public:
    using HeadlessDevice::HeadlessDevice;
    double clock_reading() override { return readings.emplace_back(HeadlessDevice::clock_reading()); }
    std::vector<double> readings;
};

TEST(Replay, EveryClockReadingReadsBackExactly) {
    devices::headless::HeadlessOptions options;
    options.start_clock = 12 * 3600.0 + 0.3;
    ClockLog device(script_of("win.keys"), options);
    StringOut file;
    run::write_recording_header(file);
    run::RecordingDevice recorder(device, file);
    play(recorder, device, [&](int status) { recorder.finish(status); });
    const ReplayScript recording = replay_of(file.text());
    std::vector<double> read_back;
    for (const run::ReplayItem& item : recording.items()) {
        if (item.kind == run::ReplayItem::Kind::clock) read_back.insert(read_back.end(), item.times, item.seconds);
    }
    ASSERT_GT(device.readings.size(), 10u);
    EXPECT_EQ(read_back, device.readings);  // bit for bit, not to some decimals
}

// A device that is closed from outside (its window, a quit signal) after `pumps` keys calls.
class ClosedAfter : public devices::headless::HeadlessDevice {
public:
    ClosedAfter(KeyScript keys, int pumps) : HeadlessDevice(std::move(keys)), pumps_left_(pumps) {}
    void pump_keys(console::KeyQueue& keys, double max_wait) override {
        if (--pumps_left_ == 0) throw console::ProgramEnd{130, {}};
        HeadlessDevice::pump_keys(keys, max_wait);
    }

private:
    int pumps_left_;
};

TEST(Replay, ARunEndedByTheDeviceReplaysToTheSameStop) {
    ClosedAfter device(KeyScript{}.type("2"), 40);
    StringOut file;
    run::write_recording_header(file);
    run::RecordingDevice recorder(device, file);
    const Played original = play(recorder, device, [&](int status) { recorder.finish(status); });
    EXPECT_EQ(original.end.status, 130);
    EXPECT_NE(file.text().find("\nstop 40 keys 130\n"), std::string::npos) << file.text();
    EXPECT_EQ(file.text().find("\nend "), std::string::npos);
    expect_same_run(original, replay(file.text()));

    // A replay whose own watching device is closed is not a fault of the recording.
    ClosedAfter watcher(KeyScript{}, 3);
    run::ReplayDevice replayer(watcher, replay_of(std::string(kMenuRun)));
    const Played cut = play(replayer, watcher, [&](int status) { replayer.check_end(status); });
    EXPECT_EQ(cut.end.status, 130);
}

TEST(Replay, TheWatchingDeviceNeverWaitsWithoutEndNorWhileAKeyIsDue) {
    devices::headless::HeadlessDevice device(KeyScript{}, watching(0));
    run::ReplayDevice replayer(device, replay_of("bulls-cows replay 1\nkey 2 50\nend 2 0\n"));
    console::KeyQueue keys;
    const double forever = std::numeric_limits<double>::infinity();
    replayer.pump_keys(keys, forever);  // keys call 1: nothing recorded
    EXPECT_TRUE(keys.empty());
    EXPECT_LE(device.now(), 0.05);
    const double before = device.now();
    replayer.pump_keys(keys, forever);  // keys call 2: the recorded key
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_LT(device.now() - before, 0.001);
    replayer.check_end(0);
}

// What a recording read from its file as the replay goes says of it: its
// first fault, or nothing when every item reads.
std::string file_fault(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    std::string error;
    auto file = run::ReplayFile::open(path, error);
    if (!file) return error;
    try {
        while (file->head()) file->pop();
    } catch (const console::InputFault& fault) {
        return fault.what();
    }
    return {};
}

TEST(Replay, ADamagedFileIsRefusedWithItsLine) {
    const std::string good(kMenuRun);
    const std::string last_line = "end 89 0";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "the file is empty, not a bulls-cows replay"},
        {"bulls-cows keys 1\nkey 1 50\n", "line 1: not a bulls-cows replay"},
        {"bulls-cows replay 1\n# nothing\n", "line 2: the recording ends here without its last line"},
        {good.substr(0, good.find(last_line)), "line 10: the recording ends here without its last line"},
        {good + "key 90 50\n", "line 12: nothing may follow the end of the run (line 11)"},
        {edited(good, "key 32 120", "key 32"), "line 6: 'key' takes a keys call"},
        {edited(good, "key 32 120", "key 32 256"), "line 6: 'key' takes a keys call"},
        {edited(good, "key 32 120", "key 32 0"), "line 6: 'key' takes a keys call"},
        {edited(good, "key 32 120", "key 32 120 7"), "line 6: 'key' takes a keys call"},
        {edited(good, "ext 40 59", "ext 40 x"), "line 8: 'ext' takes a keys call"},
        {edited(good, "key 32 120", "key 5 120"), "line 6: the point 5 comes after the point 12"},
        {edited(good, last_line, "end 100000001 0"), "line 11: the point 100000001 lies beyond the longest run"},
        {edited(good, "clock 32 ", "clock 32 nan"), "line 7: 'clock' takes a point"},
        {edited(good, "clock 32 ", "clock 32 -1"), "line 7: 'clock' takes a point"},
        {edited(good, "clock 32 ", "clock 32 3600 0"), "line 7: 'clock' takes a point"},
        {edited(good, "clock 32 ", "clock 32 1e30"), "line 7: 'clock' takes a point, the seconds since midnight (0 to"},
        {edited(good, "clock 32 ", "clock 32 86400.001"), "line 7: 'clock' takes a point"},
        {edited(good, "clock 32 ", "clock 32 inf"), "line 7: 'clock' takes a point"},
        // A last line without its newline was cut off while it was written, whatever it reads.
        {good.substr(0, good.find("key 40 51") + 7), "line 9: cut short"},
        {good.substr(0, good.size() - 1), "line 11: cut short"},
        {"bulls-cows repl", "line 1: cut short"},
        {edited(good, "ext 40 59", "ext 32 59"), "line 8: a key must come before the other items of its keys call"},
        {edited(good, last_line, "end 89 256"), "line 11: 'end' takes a point and a status"},
        {edited(good, last_line, "end 89 0 0"), "line 11: 'end' takes a point and a status"},
        {edited(good, last_line, "stop 89 keys 0 0"),
         "line 11: 'stop' takes a point, a device call (keys, pause, clock, drain, present) and a status"},
        {edited(good, last_line, "stop 89 window 0"), "line 11: 'stop' takes a point, a device call"},
        {edited(good, last_line, "quit 89"), "line 11: unknown item 'quit'"},
    };
    // Read from its file as the run goes, a recording is found at fault at the same line.
    const std::string path = ::testing::TempDir() + "damaged.rec";
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayScript::parse(c.text, error)) << c.error;
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
        EXPECT_EQ(file_fault(path, c.text), path + ": " + error);
    }
    EXPECT_EQ(file_fault(path, good), "");
    std::string error;
    EXPECT_TRUE(ReplayScript::parse(edited(good, "clock 32 ", "clock 32 3600 2\r"), error)) << error;
    EXPECT_TRUE(ReplayScript::parse(edited(good, "clock 32 3600.7505590103756", "clock 32 86400"), error)) << error;
}

TEST(Replay, ARunThatPartsFromItsRecordingStopsAtTheLineWhereItDid) {
    const std::string good(kMenuRun);
    EXPECT_EQ(replay(good).end.status, 0);
    const std::string last_line = "end 89 0";
    const struct {
        std::string recording;
        std::string fault;
    } cases[] = {
        // The clock read by start_up is missing: the first line after the header.
        {edited(good, "clock 0 ", "# no clock"),
         "line 5: the run reads the clock after 0 keys calls, but the recording has a key in keys call 12 here"},
        // "2" on the main menu becomes "1": the level menu polls on where the main menu read the clock.
        {edited(good, "key 12 50", "key 12 49"),
         "line 7: the run asks for keys (call 33), but the recording has a clock reading after 32 keys calls here"},
        // Without the farewell's key the run goes on polling where the recording ends.
        {edited(good, "key 89 122", "# gone"),
         "line 11: the run asks for keys (call 90), but the recording has the end of the run with status 0 after 89 "
         "keys "
         "calls here"},
        // A status edited by hand is said beside the run's.
        {edited(good, last_line, "end 89 3"),
         "line 11: the run ended with status 0 after 89 keys calls, but the recording has the end of the run with "
         "status 3 after 89"},
        {edited(good, last_line, "end 95 0"),
         "line 11: the run ended with status 0 after 89 keys calls, but the recording has the end of the run with "
         "status 0 after 95"},
    };
    for (const auto& c : cases) {
        const std::string fault = replay_fault(c.recording);
        EXPECT_EQ(fault.substr(0, c.fault.size()), c.fault) << fault;
    }
    // A keyboard queue that the recording overfills.
    std::string flood = "bulls-cows replay 1\nclock 0 100\n";
    for (int i = 0; i <= static_cast<int>(console::KeyQueue::kCapacity); ++i) flood += "key 1 120\n";
    flood += "end 1 0\n";
    EXPECT_EQ(replay_fault(flood).substr(0, 55), "line 67: the run has no room for a key in keys call 1, ");
}

// An idle poll's endless wait would keep a real device asleep until the
// player pressed a key: while the recording still has keys to come, the
// watching device waits as long as an ordinary poll at most.
TEST(Replay, IdlePollsNeverWaitForeverWhileTheRecordingGoesOn) {
    const std::string recording = "bulls-cows replay 1\nkey 6 50\nend 6 0\n";
    std::string error;
    auto script = ReplayScript::parse(recording, error);
    ASSERT_TRUE(script) << error;
    WaitLog watching{KeyScript{}};
    run::ReplayDevice replay(watching, std::move(*script));
    console::Console con(replay);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(con.poll_key(), "");  // keys calls 1 to 4
    EXPECT_EQ(con.poll_key(), "2");                             // calls 5 and 6
    EXPECT_EQ(watching.waits, (std::vector<double>{0, 0.05, 0, 0.05, 0, 0}));
}
