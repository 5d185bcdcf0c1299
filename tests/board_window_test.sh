#!/usr/bin/env bash
# The board in the game's window on a virtual X server: typed from outside
# (xdotool) up to the toss question, captured (xwd) and compared pixel for
# pixel with the board the headless device draws from the same keys.
#
#   board_window_test.sh GAME WINDOW_CHECK
#
# The board shows nothing that depends on the clock (the secret stands as
# question marks), so the two pictures must be the same.
set -euo pipefail

game=$1
check=$2

# SDL's X, D-Bus and audio libraries keep allocations until exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d "${TMPDIR:-/tmp}/bc-board.XXXXXX")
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
    [[ -s $work/game.log ]] && tail -n 20 "$work/game.log" >&2
    exit 1
}

# Repeats a command every 0.1 s until it succeeds, at most $1 seconds.
retry_for() {
    local tries=$(($1 * 10))
    shift
    while ((tries-- > 0)); do
        "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    "$@"
}

# The board from the headless device, after the same keys.
mkdir -p "$work/headless"
printf '%s\n' 'type 1' 'type 1' 'line Vasya' 'line 1' 'line 2' 'line 3' 'line 4' 'type  ' 'wait 1' >"$work/keys"
"$game" --headless --keys "$work/keys" --dump "$work/headless" || fail "the headless run"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
retry_for 10 test -s "$work/display" || fail "the X server did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

"$game" --window --scale 1 --mute >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1) || fail "no window appeared"
timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"

shows() { xwd -silent -id "$window" -out "$work/shot.xwd" && "$check" "$@"; }

retry_for 5 shows cells "$work/shot.xwd" 12 30 15 "1.Начать Игру!" || fail "the main menu"
xdotool key --clearmodifiers 1 1
retry_for 5 shows cells "$work/shot.xwd" 1 1 11 "С кем" || fail "the name prompt"
xdotool type --delay 20 "Vasya"
xdotool key --clearmodifiers Return
for digit in 1 2 3 4; do
    xdotool key --clearmodifiers "$digit" Return
done
xdotool key --clearmodifiers space
retry_for 5 shows cells "$work/shot.xwd" 11 5 11 "Орел или решка? (1-орел/0-решка)" || fail "the toss question"
retry_for 5 shows picture "$work/shot.xwd" "$work/headless/screen.png" || fail "the board in the window is not the board"
echo "board window test: ok"
