#!/usr/bin/env bash
# The board in the game's window on a virtual X server, at scales 1, 2 and
# 3: typed from outside (xdotool) up to the toss question, captured (xwd)
# and compared pixel for pixel with the board the headless device draws
# from the same keys.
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

fail_logs=("$work"/game.log)

# The board from the headless device, after the same keys.
mkdir -p "$work/headless"
printf '%s\n' 'type 1' 'type 1' 'line Vasya' 'line 1' 'line 2' 'line 3' 'line 4' 'type  ' 'wait 1' >"$work/keys"
"$game" --headless --keys "$work/keys" --dump "$work/headless" || fail "the headless run"

# At scales 2 and 3 too, the window read as whole squares of one colour
# each (window_check). Before the board, the about page and the menu again:
# each drawn over the rows it changes alone, at their scaled height (the
# board itself is drawn whole).
xvfb_screen=2048x1536
start_x
export SDL_AUDIODRIVER=dummy

board_is() { capture_window && "$check" letterbox "$work/shot.xwd" "$work/headless/screen.png"; }
for window_scale in 1 2 3; do
    start_at_menu
    press 2
    expect_screen "the about page at scale $window_scale" 10 34 11 " Об Игре."
    press x
    expect_screen "the main menu again at scale $window_scale" --black-elsewhere "${main_menu[@]}"
    menu_to_toss
    retry_for 5 board_is || fail "the board in the window at scale $window_scale is not the board"
    stop_game
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
done
echo "board window test: ok"
