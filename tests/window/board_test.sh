#!/usr/bin/env bash
# The board in the game's window on a virtual X server: typed from outside
# (xdotool) up to the toss question, captured (xwd) and compared pixel for
# pixel with the board the headless device draws from the same keys.
#
#   board_test.sh GAME WINDOW_CHECK
#
# The board shows nothing that depends on the clock (the secret stands as
# question marks), so the two pictures must be the same.
set -euo pipefail

game=$1
check=$2

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

export ASAN_OPTIONS=$window_asan_options
make_work bc-board
trap 'stop_game; stop_x; remove_work' EXIT

fail() {
    echo "FAIL: $*" >&2
    show_logs "$work"/game.log
    exit 1
}

# The board from the headless device, after the same keys.
mkdir -p "$work/headless"
printf '%s\n' 'type 1' 'type 1' 'line Vasya' 'line 1' 'line 2' 'line 3' 'line 4' 'type  ' 'wait 1' >"$work/keys"
"$game" --headless --keys "$work/keys" --dump "$work/headless" || fail "the headless run"

start_x
export SDL_AUDIODRIVER=dummy

play_to_toss
retry_for 5 capture_is "$work/headless/screen.png" || fail "the board in the window is not the board"
echo "board window test: ok"
