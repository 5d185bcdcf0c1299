#!/usr/bin/env bash
# Plays the game in its window on a virtual X server: keys go in from
# outside the process (xdotool), window captures (xwd) and the samples of
# SDL's disk audio driver come out, and window_check compares them.
#
#   window_test.sh GAME WINDOW_CHECK SCENARIO
#     menu       the main menu, the about page, the main menu again, keys typed ahead
#     countdown  the exit countdown's 8 tones, the farewell, status 0 on a key
#     ends       closing the window (status 0), SIGTERM and SIGINT
#     screenshot the screenshot keys: a PNG of the screen in the game's folder,
#                a note in the title, nothing for the game
#
# Each run has its own X server on a free display; every wait is bounded and
# the server and the game are killed on any way out.
set -euo pipefail

game=$1
check=$2
scenario=$3

# The X, D-Bus and audio libraries SDL loads keep allocations until exit
# (some in libraries SDL has unloaded by then, beyond any suppression), so a
# sanitizer build does not count leaks here; the status is the game's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d "${TMPDIR:-/tmp}/bc-window.XXXXXX")
xvfb_pid=""
game_pid=""

cleanup() {
    if [[ -n $game_pid ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/game.log "$work"/xvfb.log; do
        [[ -s $log ]] && { echo "--- $(basename "$log")" >&2; tail -n 20 "$log" >&2; }
    done
    exit 1
}

# Repeats a command every 0.1 s until it succeeds, at most $1 seconds.
retry_for() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while ((tries-- > 0)); do
        "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    "$@"
}

start_x() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    retry_for 10 test -s "$work/display" || fail "the X server did not start"
    export DISPLAY=":$(head -n 1 "$work/display")"
    # The game goes to this X server even where a Wayland desktop runs the tests.
    unset WAYLAND_DISPLAY
    export SDL_VIDEODRIVER=x11
}

# Starts the game at scale 1 in the folder $work/run and waits for its
# window; sets $window.
start_game() {
    mkdir -p "$work/run"
    (cd "$work/run" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
        exec "$game" --window --scale 1 >"$work/game.log" 2>&1) &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1) ||
        fail "no window appeared"
    timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
}

capture_shows() {
    xwd -silent -id "$window" -out "$work/shot.xwd" && "$check" cells "$work/shot.xwd" "$@"
}

# Waits (up to 5 s) until the window shows the given texts.
expect_screen() {
    local what=$1
    shift
    retry_for 5 capture_shows "$@" || fail "$what"
}

press() { xdotool key --clearmodifiers "$@"; }

# Waits (up to 5 s) for the game to end; sets $status.
expect_end() {
    local tries=50
    while kill -0 "$game_pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
    status=0
    wait "$game_pid" || status=$?
    game_pid=""
}

main_menu=(12 30 15 "1.Начать Игру!" 14 30 15 "  2.Об Игре" 16 30 15 "3.Выход в DOS.")

scenario_menu() {
    start_game
    expect_screen "the main menu in colour 15 on black" --black-elsewhere "${main_menu[@]}"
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

# Screenshots the game wrote into its folder (not the files the test put there).
screenshots() { grep -L '^taken$' "$work"/run/bulls-cows-*.png 2>/dev/null || true; }

screenshot_count_is() { (($(screenshots | wc -l) == $1)); }

title() { xdotool getwindowname "$window"; }
title_is() { [[ $(title) == "$1" ]]; }
title_says() { [[ $(title) == *"$1"* ]]; }

scenario_screenshot() {
    # The name prompt, as the headless device shows it.
    mkdir -p "$work/headless"
    printf 'type 1\ntype 1\n' >"$work/keys"
    "$game" --headless --keys "$work/keys" --dump "$work/headless" || fail "the headless run"
    start_game
    expect_screen "the main menu" --black-elsewhere "${main_menu[@]}"
    press 1 1
    retry_for 5 capture_shows 1 1 11 "С кем" || fail "the name prompt"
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
    press Print
    retry_for 5 screenshot_count_is 2 || fail "no second screenshot after Print Screen"
    (($(grep -lx taken "$work"/run/bulls-cows-*.png | wc -l) == 10)) || fail "a screenshot overwrote a file"
    # The plain title again after a moment.
    retry_for 5 title_is "Быки и коровы" || fail "the title stays: $(title)"
    # The game took none of those keys: the name line is still empty.
    xwd -silent -id "$window" -out "$work/shot.xwd"
    "$check" picture "$work/shot.xwd" "$work/headless/screen.png" || fail "the screenshot keys reached the game"
    # With its folder gone, the title says there is no screenshot and the game goes on.
    rm -rf "$work/run"
    press Print
    retry_for 5 title_says "no screenshot" || fail "no word of the failed screenshot in the title: $(title)"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended on a failed screenshot"
}

start_x
"scenario_$scenario"
echo "window test $scenario: ok"
