#!/usr/bin/env bash
# Plays the game in its window on a virtual X server: keys go in from
# outside the process (xdotool), window captures (xwd) and the samples of
# SDL's disk audio driver come out, and window_check compares them.
#
#   window_test.sh GAME WINDOW_CHECK SCENARIO
#     menu       the main menu, the about page, the main menu again, keys typed ahead
#     countdown  the exit countdown's 8 tones, the farewell, status 0 on a key
#     ends       closing the window (status 0), SIGTERM and SIGINT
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

# Starts the game at scale 1 and waits for its window; sets $window.
start_game() {
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
        "$game" --window --scale 1 >"$work/game.log" 2>&1 &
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

start_x
"scenario_$scenario"
echo "window test $scenario: ok"
