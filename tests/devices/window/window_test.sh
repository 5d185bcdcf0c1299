#!/usr/bin/env bash
# Plays the game in its window on a virtual X server: keys go in from
# outside the process (xdotool), window captures (xwd) and the samples of
# SDL's disk audio driver come out, and window_check compares them.
#
#   window_test.sh GAME WINDOW_CHECK SCENARIO
#     menu       the main menu, the about page, the main menu again, keys typed ahead
#     countdown  the exit countdown's 8 tones, the farewell, status 0 on a key
#     ends       closing the window (status 0), SIGTERM and SIGINT
#     fullscreen-wm, ends-wm
#                fullscreen and the ends as above, under a real window manager
#                (openbox, started by the test)
#     stalled-sink
#                the countdown's tones into a sound device that stops taking
#                them (SDL's disk driver into a pipe whose reader stops in the
#                middle of a tone, or is stopped from the start):
#                the farewell on time, the device given up with one line, and
#                the end on a key and on SIGTERM at once; SIGTERM also while
#                the device holds the tones, before it is given up
#     server-gone the X server killed under the game: its own one line, status 1
#     server-gone-draw
#                the same while the computer draws its guess, at once
#     screenshot the screenshot keys: a PNG of the screen in the game's folder,
#                a note in the title, nothing for the game
#     fullscreen --fullscreen and Alt+Enter on a 1600x1200 screen without a
#                window manager: the picture centred at scale 2 on black, the
#                window at its own size in between, and a --scale too large
#                for the screen reduced with a note
#
# Each run has its own X server on a free display; every wait is bounded and
# the server and the game are killed on any way out.
set -euo pipefail

game=$1
check=$2
scenario=$3

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

export ASAN_OPTIONS=$window_asan_options
make_work bc-window
trap 'stop_game; stop_x; remove_work' EXIT

fail_logs=("$work"/game.log "$work"/xvfb.log)

# Starts the game at scale 1 (or with the options given) in the folder
# $work/run and waits for its window; sets $window.
start_game() {
    mkdir -p "$work/run"
    local options=("$@")
    ((${#options[@]} > 0)) || options=(--scale 1)
    (cd "$work/run" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="${audio_file:-$work/audio.raw}" \
        exec "$game" --window "${options[@]}" >"$work/game.log" 2>&1) &
    game_pid=$!
    find_window
}

# Waits (up to 5 s) for the game to end; sets $status.
expect_end() {
    local tries=50
    while kill -0 "$game_pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
    status=0
    wait "$game_pid" || status=$?
    game_pid=""
}

scenario_menu() {
    start_game
    expect_screen "the main menu in colour 15 on black" --black-elsewhere "${main_menu[@]}"
    legacy_title_is "Быки и коровы" || fail "the window's legacy title is '$(legacy_title)'"
    press 2
    expect_screen "the about page's heading in colour 11" 10 34 11 " Об Игре."
    press space
    expect_screen "the main menu again" --black-elsewhere "${main_menu[@]}"
    # Keys typed ahead wait in order: about page, back, exit countdown.
    press --delay 0 2 space 3
    expect_screen "the exit countdown after keys typed ahead" 14 30 15 "Вы Уверены?"
}

scenario_countdown() {
    start_game
    expect_screen "the main menu" --black-elsewhere "${main_menu[@]}"
    press 3
    expect_screen "the farewell on the text screen" --text-screen --black-elsewhere 1 1 7 "Брумзель.Lumo.1998"
    press space
    expect_end
    ((status == 0)) || fail "the farewell ended with status $status"
    local frequency length
    frequency=$(awk 'BEGIN { printf "%.6f", 1193180 / 1492 }')
    length=$(awk 'BEGIN { printf "%.8f", 144 * 2048 / 1193180 }')
    "$check" tones "$work/audio.raw" 48000 8 "$frequency" "$length" || fail "the countdown's tones"
}

scenario_ends() {
    start_game
    expect_screen "the main menu" --black-elsewhere "${main_menu[@]}"
    "$check" close "$window"
    expect_end
    ((status == 0)) || fail "closing the window gave status $status"
    local signal
    for signal in TERM INT; do
        start_game
        expect_screen "the main menu" --black-elsewhere "${main_menu[@]}"
        kill -s "$signal" "$game_pid"
        expect_end
        ((status == 128 + $(kill -l "$signal"))) || fail "SIG$signal gave status $status"
    done
}


scenario_stalled-sink() {
    mkfifo "$work/sink"
    audio_file=$work/sink
    local end
    for end in key TERM early-TERM; do
        if [[ $end == early-TERM ]]; then
            start_stopped_reader "$work/sink"
        else
            start_reader_stopping_in_a_tone "$work/sink"
        fi
        start_game
        expect_screen "the main menu" --black-elsewhere "${main_menu[@]}"
        press 3
        if [[ $end == early-TERM ]]; then
            # The pipe is full within a second; the device is given up at 2 s.
            sleep 1.5
            kill -TERM "$game_pid"
            expect_end
            stop_reader
            ((status == 128 + 15)) || fail "SIGTERM before the device was given up gave status $status"
            continue
        fi
        retry_for 8 capture_shows --text-screen --black-elsewhere 1 1 7 "Брумзель.Lumo.1998" ||
            fail "no farewell after the countdown into a stalled device"
        retry_for 2 grep -qx "bulls-cows: the sound device stopped taking sound: the game goes on without it" \
            "$work/game.log" || fail "the device given up was not said"
        case $end in
            key) press space ;;
            *) kill "-$end" "$game_pid" ;;
        esac
        expect_end
        stop_reader
        case $end in
            key) ((status == 0)) || fail "the farewell's key gave status $status" ;;
            *) ((status == 128 + $(kill -l "$end"))) || fail "SIG$end gave status $status" ;;
        esac
        (($(grep -c "stopped taking sound" "$work/game.log") == 1)) || fail "the device given up was said more than once"
    done
}

# The X server gone: one line, status 1, and a recording that ends there and
# replays (headless) to the same status.
scenario_server-gone() {
    start_game --scale 1 --record "$work/gone.rec"
    expect_screen "the main menu" --black-elsewhere "${main_menu[@]}"
    press 2
    expect_screen "the about page's heading" 10 34 11 " Об Игре."
    kill -KILL "$xvfb_pid"
    expect_end
    ((status == 1)) || fail "the X server gone gave status $status"
    local said
    said=$(grep -v '^CRITICAL: ' "$work/game.log" || true)
    [[ $said == "bulls-cows: the connection to the X server was lost" ]] || fail "the game said: $said"
    grep -qx 'key [0-9]* 50' "$work/gone.rec" || fail "the key is not in the recording"
    tail -n 1 "$work/gone.rec" | grep -qx 'stop [0-9]* [a-z]* 1' || fail "the recording ends '$(tail -n 1 "$work/gone.rec")'"
    local replayed=0
    "$game" --headless --replay "$work/gone.rec" 2>"$work/replay.err" || replayed=$?
    ((replayed == 1)) && [[ ! -s $work/replay.err ]] || fail "the recording replays with $replayed: $(cat "$work/replay.err")"
}

# The X server killed while the computer draws its guess, a step that reads
# the clock over and over. Replies of billions to its guesses move the draw's
# seeds once in minutes: against the player's number 0 1 2 3 each such reply
# makes the draws of some stretches of the day go on for their 10 s limit
# (which, depends on the clock and on what the generator drew before), and
# the replies below, one for each of the easy level's nine turns, cover the
# whole day between them as the draws alone are worked out. The game is
# played turn by turn (guesses of 9 9 9 9) until a draw has not ended a
# second after the player's guess; the server is killed in that draw.
scenario_server-gone-draw() {
    local reply_prompt=(11 5 11 "Ну,и что же я угадал???") guess_prompt=(11 5 11 "Введите первую цифру:")
    digits="0 1 2 3" play_to_toss
    press 1 space
    a_prompt_shows() { capture_shows "${guess_prompt[@]}" || capture_shows "${reply_prompt[@]}"; }
    local replies=(7e9 2e9 3e9 2e10 3e10 5e8 1e9 4e9 1.5e10) turn drawing=0 digit
    for turn in 1 2 3 4 5 6 7 8 9; do
        retry_for 5 a_prompt_shows || fail "no prompt at turn $turn"
        if capture_shows "${reply_prompt[@]}"; then
            xdotool type --delay 20 "${replies[turn - 1]}"
            press Return
            expect_screen "the guess prompt at turn $turn" "${guess_prompt[@]}"
        fi
        for digit in 9 9 9 9; do press "$digit" Return; done
        sleep 1
        capture_shows "${reply_prompt[@]}" || { drawing=1 && break; }
    done
    ((drawing)) || fail "every draw of the computer's ended within a second"
    echo "killed in the draw of turn $turn"
    local killed=${EPOCHREALTIME/./} tries=500
    kill -KILL "$xvfb_pid"
    while kill -0 "$game_pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.002; done
    local took=$(((${EPOCHREALTIME/./} - killed) / 1000))
    # Without the window looked at during the draw it would run on for seconds;
    # the bound leaves room for the end itself on a loaded machine.
    ((took <= 250)) || fail "the game still ran $took ms after its X server went, in the computer's draw (turn $turn)"
    expect_end
    ((status == 1)) || fail "the X server gone in the computer's draw gave status $status"
    [[ $(cat "$work/game.log") == "bulls-cows: the connection to the X server was lost" ]] ||
        fail "the game said: $(cat "$work/game.log")"
}

# Screenshots the game wrote into its folder (not the files the test put there).
screenshots() { grep -L '^taken$' "$work"/run/bulls-cows-*.png 2>/dev/null || true; }

screenshot_count_is() { (($(screenshots | wc -l) == $1)); }

title() { xdotool getwindowname "$window"; }
title_is() { [[ $(title) == "$1" ]]; }
title_says() { [[ $(title) == *"$1"* ]]; }
# The legacy title (WM_NAME) as a client in a UTF-8 locale reads it: the same
# as the UTF-8 one, and what older tools search.
legacy_title() { LC_ALL=C.UTF-8 xprop -id "$window" WM_NAME | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p'; }
legacy_title_is() { [[ $(legacy_title) == "$1" ]]; }

scenario_screenshot() {
    # The name prompt, as the headless device shows it.
    mkdir -p "$work/headless"
    printf 'type 1\ntype 1\n' >"$work/keys"
    "$game" --headless --keys "$work/keys" --dump "$work/headless" || fail "the headless run"
    start_game
    expect_screen "the main menu" --black-elsewhere "${main_menu[@]}"
    press 1 1
    expect_screen "the name prompt" 1 1 11 "С кем"
    # The names of the coming seconds are taken: a screenshot must not
    # overwrite them, it takes the next free name.
    local now i
    now=$(date +%s)
    for i in $(seq 0 9); do echo taken >"$work/run/bulls-cows-$(date -d "@$((now + i))" +%Y%m%d-%H%M%S).png"; done
    press ctrl+alt+s
    retry_for 5 screenshot_count_is 1 || fail "no screenshot after Ctrl+Alt+S"
    local shot
    shot=$(screenshots)
    [[ $shot == *-2.png ]] || fail "the screenshot took the name $(basename "$shot")"
    retry_for 5 "$check" picture "$shot" "$work/headless/screen.png" || fail "the screenshot is not the screen"
    title_says "$(basename "$shot")" || fail "the title does not name the screenshot: $(title)"
    [[ $(legacy_title) == "$(title)" ]] || fail "the legacy title is '$(legacy_title)', not '$(title)'"
    press Print
    retry_for 5 screenshot_count_is 2 || fail "no second screenshot after Print Screen"
    (($(grep -lx taken "$work"/run/bulls-cows-*.png | wc -l) == 10)) || fail "a screenshot overwrote a file"
    # The plain title again after a moment.
    retry_for 5 title_is "Быки и коровы" || fail "the title stays: $(title)"
    retry_for 2 legacy_title_is "Быки и коровы" || fail "the legacy title stays: $(legacy_title)"
    LC_ALL=C.UTF-8 xdotool search --name 'Быки' | grep -qx "$window" || fail "no window found by the name 'Быки'"
    # The game took none of those keys: the name line is still empty.
    capture_is "$work/headless/screen.png" || fail "the screenshot keys reached the game"
    # With its folder gone, the title says there is no screenshot and the game goes on.
    rm -rf "$work/run"
    press Print
    retry_for 5 title_says "no screenshot" || fail "no word of the failed screenshot in the title: $(title)"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended on a failed screenshot"
}

# The main menu as the headless device shows it, in $work/headless/screen.png.
headless_main_menu() {
    mkdir -p "$work/headless"
    : >"$work/keys"
    "$game" --headless --keys "$work/keys" --dump "$work/headless" || fail "the headless run"
}

screen_is_letterboxed() { xwd -silent -root -out "$work/root.xwd" && "$check" letterbox "$work/root.xwd" "$1"; }

scenario_fullscreen() {
    headless_main_menu
    local menu=$work/headless/screen.png
    start_game --fullscreen --scale 1
    retry_for 5 screen_is_letterboxed "$menu" || fail "--fullscreen: the menu is not centred at scale 2"
    press alt+Return
    retry_for 5 capture_is "$menu" || fail "Alt+Enter: the window does not show the menu at scale 1"
    press alt+Return
    retry_for 5 screen_is_letterboxed "$menu" || fail "Alt+Enter again: the menu is not centred at scale 2"
    press 2
    expect_screen_fullscreen() { xwd -silent -root -out "$work/root.xwd" && ! "$check" letterbox "$work/root.xwd" "$menu"; }
    retry_for 5 expect_screen_fullscreen || fail "the game does not go on in fullscreen"
    kill -TERM "$game_pid"
    expect_end
    # A scale the screen cannot hold: the largest that fits, and a note.
    start_game --scale 16
    retry_for 5 capture_window || fail "no capture of the window"
    local size
    size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
    [[ $size == 1280x960 ]] || fail "--scale 16 made a window of $size"
    grep -qx 'bulls-cows: --scale 16 does not fit the display (1600 x 1200): scale 2' "$work/game.log" ||
        fail "no note of the reduced scale: $(cat "$work/game.log")"
}

# Alt+Enter as fast as it can be typed, during the exit countdown: every
# one is the window's, none reaches the game as Enter (its recording holds
# no key 13), and the countdown runs out into the farewell. SDL forgets the
# held Alt when a toggle takes the focus away; the X server's own state of
# each key press still has it.
scenario_alt-enter-storm() {
    start_game --scale 1 --record "$work/storm.rec"
    expect_screen "the main menu" --black-elsewhere "${main_menu[@]}"
    press 3
    expect_screen "the exit countdown" 14 30 15 "Вы Уверены?"
    # Alt held down while Enter is struck 60 times, each toggle moving the
    # focus; then 60 whole Alt+Enter chords at once, and both Enter keys.
    xdotool keydown alt
    for _ in $(seq 60); do xdotool key Return; done
    xdotool keyup alt
    local storm=()
    for _ in $(seq 60); do storm+=(alt+Return); done
    xdotool key --delay 0 "${storm[@]}"
    for _ in $(seq 10); do xdotool key --delay 0 alt+Return alt+KP_Enter; done
    sleep 6  # the countdown runs out into the farewell, which a key ends
    press space
    retry_for 5 grep -q '^end ' "$work/storm.rec" || true
    ! grep -q '^key [0-9]* 13$' "$work/storm.rec" || fail "an Alt+Enter reached the game as Enter"
    [[ $(grep '^key ' "$work/storm.rec" | cut -d' ' -f3 | tr '\n' ' ') == "51 32 " ]] ||
        fail "the keys that reached the game: $(grep '^key ' "$work/storm.rec" | tr '\n' ' ')"
    expect_end
    ((status == 0)) || fail "the farewell ended with status $status"
}

# A window manager on the X server, once it has taken the screen over.
wm_pid=""
start_window_manager() {
    openbox --sm-disable --config-file /dev/null >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    retry_for 10 wm_runs || fail "the window manager did not start: $(cat "$work/openbox.log")"
}
trap 'stop_game; stop_reader; [[ -z $wm_pid ]] || kill "$wm_pid" 2>/dev/null; stop_x; remove_work' EXIT

[[ $scenario == fullscreen* || $scenario == alt-enter-storm* ]] && xvfb_screen=1600x1200
start_x
if [[ $scenario == *-wm ]]; then
    start_window_manager
    scenario=${scenario%-wm}
fi
"scenario_$scenario"
echo "window test $scenario: ok"
