#!/usr/bin/env bash
# The English reading aid in the window (--english) on a virtual X server,
# typed from outside (xdotool) up to the coin toss and captured (xwd):
#   - the picture above the strip is, pixel for pixel, the window's picture
#     without the aid and the headless device's board from the same keys;
#   - the strip below shows the English of that screen (the headless dump's
#     English section), in the game's font and colours;
#   - the run, recorded with the aid, replays without it to the same screen;
#   - the window keeps its scale with the aid: on a 1920 x 1080 display the
#     strip goes beside the picture at scale 2 (and goes there on turning
#     full-screen from a window at scale 1 with it under the picture), on a
#     1280 x 1024 one under it at scale 1.
#
#   english_test.sh GAME WINDOW_CHECK [SHOT.png]
#     SHOT.png: also save the window with its strip there (for the README).
set -euo pipefail

game=$1
check=$2
shot=${3:-}

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

export ASAN_OPTIONS=$window_asan_options
make_work bc-english
trap 'stop_game; stop_x; remove_work' EXIT

fail_logs=("$work"/game.log "$work"/replay.log)

# The strip's lines are the window's rows 31 on.
strip_row=31

# The board and its English from the headless device, after the same keys.
mkdir -p "$work/headless"
printf '%s\n' 'type 1' 'type 1' 'line Vasya' 'line 1' 'line 2' 'line 3' 'line 4' 'type  ' 'wait 1' >"$work/keys"
"$game" --headless --english --keys "$work/keys" --dump "$work/headless" || fail "the headless run"
mapfile -t english < <(sed -n '/^-- English --$/,$p' "$work/headless/screen.txt" | tail -n +2)
((${#english[@]} == 5)) || fail "the headless board has ${#english[@]} lines of English, not 5"

start_x
export SDL_AUDIODRIVER=dummy

# Plays up to the toss question in a window started with the options given
# and captures it into $1.
play_to_toss_into() {
    local capture=$1
    shift
    play_to_toss "$@"
    capture_window
    cp "$work/shot.xwd" "$capture"
}

# Closes the window and waits for the game to end with status 0.
close_game() {
    "$check" close "$window"
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    ((status == 0)) || fail "the closed window ended with status $status"
}

# Without the aid: the plain window, 640x480.
play_to_toss_into "$work/plain.xwd"
"$check" picture "$work/plain.xwd" "$work/headless/screen.png" || fail "the window without the aid is not the board"
close_game

# With the aid, recorded.
play_to_toss_into "$work/aid.xwd" --english --record "$work/run.replay"
"$check" above-strip "$work/aid.xwd" "$work/plain.xwd" ||
    fail "the picture above the strip is not the picture without the aid"
rows=()
# The texts' English in their colour 11, the hint of what a key does in 7.
for i in "${!english[@]}"; do rows+=("$((strip_row + i))" 1 "$((i < 4 ? 11 : 7))" "${english[$i]}"); done
retry_for 5 capture_shows "${rows[@]}" || fail "the strip does not show the board's English"
# The toss called: the strip follows the screen, whichever way the coin fell.
called() {
    capture_shows "$((strip_row + 3))" 1 11 "Well then,I suppose you may go first!" ||
        capture_shows "$((strip_row + 3))" 1 11 "I think I'll go first!Ha-ha-ha!!!"
}
press 1
retry_for 5 called || fail "the strip after the call"
[[ -z $shot ]] || "$check" png "$work/shot.xwd" "$shot" || fail "cannot save $shot"
capture_window
cp "$work/shot.xwd" "$work/called.xwd"
close_game

# The recording made with the aid plays back without it, to the same screen.
mkdir -p "$work/replayed"
"$game" --replay "$work/run.replay" --headless --dump "$work/replayed" >"$work/replay.log" 2>&1 ||
    fail "the recording made with the aid does not replay without it"
"$check" above-strip "$work/called.xwd" "$work/replayed/screen.png" || fail "the replay ends on another screen"
grep -q "^-- English --" "$work/replayed/screen.txt" && fail "a replay without --english has an English section"

# The window's size at the default scale, with the options given, on the
# display started last.
window_size() {
    "$game" --window --mute "$@" >"$work/game.log" 2>&1 &
    game_pid=$!
    find_window
    xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
    close_game
}

check_scales() {
    local display=$1 plain=$2 aided=$3 size
    stop_x
    xvfb_screen=$display start_x
    size=$(window_size | tail -n 1)
    [[ $size == "$plain" ]] || fail "on $display the window is $size without the aid, not $plain"
    size=$(window_size --english | tail -n 1)
    [[ $size == "$aided" ]] || fail "on $display the window is $size with the aid, not $aided"
}
# 1920 x 1080 (less the desktop's margin): scale 2 both ways, the strip
# beside the picture in the 36 columns left; 1280 x 1024: scale 1, the strip under.
check_scales 1920x1080 1280x960 1856x960
# Full-screen there, from a window at scale 1 with the strip under the
# picture: the strip goes beside it, the picture at scale 2 from the left.
mkdir -p "$work/menu"
"$game" --headless --keys /dev/null --dump "$work/menu" || fail "the headless menu"
"$game" --window --mute --scale 1 --english >"$work/game.log" 2>&1 &
game_pid=$!
find_window
press alt+Return
fullscreen_beside() {
    xwd -silent -root -out "$work/root.xwd" && "$check" scaled-at "$work/root.xwd" "$work/menu/screen.png" 0 60 2
}
retry_for 5 fullscreen_beside || fail "full-screen with the aid: the menu is not at scale 2 beside the strip"
close_game
check_scales 1280x1024 640x480 640x704
echo "english window test: ok"
