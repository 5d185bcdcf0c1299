#!/usr/bin/env bash
# Makes the README's screenshots with the headless device: the main menu,
# the board during a game and the farewell, as docs/*.png. The clock of the
# day is fixed, so the same program makes the same pictures. Given the
# window tests' window_check too, it also makes docs/english.png: the
# window with the English reading aid's strip, in a game's first round, on
# a virtual X server (the window reads the real clock: the secret and the
# toss differ from run to run).
#
#   tools/make_screenshots.sh [GAME [WINDOW_CHECK]]
#     GAME: the program (default build/bulls-cows); WINDOW_CHECK: e.g.
#     build-debug/tests/devices/window/window_check
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/bulls-cows}
check=${2:-}
docs=$root/docs
# 10:16:40: the player wins the toss and opens, and the computer's two
# guesses differ.
clock=37000

[[ -x $game ]] || { echo "make_screenshots: no program at $game (build it first)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/bc-screenshots.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The main menu, then a game into its second round: level 1, the name and
# the number 1 2 3 4, the toss called heads; two guesses of the player's
# and two of the computer's, answered truly.
cat >"$work/game.keys" <<'EOF'
dump main-menu
type 1
type 1
line Sasha
line 1
line 2
line 3
line 4
key enter
type 1
key enter
line 5
line 6
line 7
line 8
line 03
line 0
line 9
line 2
line 1
dump board
EOF

# The exit countdown runs out (8 beeps) and the farewell stays.
cat >"$work/farewell.keys" <<'EOF'
type 3
wait 20
dump farewell
EOF

for run in game farewell; do
    "$game" --headless --clock "$clock" --keys "$work/$run.keys" --dump "$work" ||
        { echo "make_screenshots: the $run run failed" >&2; exit 1; }
done

mkdir -p "$docs"
for shot in main-menu board farewell; do
    cp "$work/$shot.png" "$docs/$shot.png"
    echo "docs/$shot.png"
done

[[ -n $check ]] || exit 0

# The window with the strip: the board, the call, then five numbers, which
# make a first round whoever opens (the player's guess and the computer's
# with its reply, or the reply to the computer's opening and a guess).
fail() {
    echo "make_screenshots: $*" >&2
    exit 1
}
# shellcheck source=../tests/devices/window/lib.sh
source "$root/tests/devices/window/lib.sh"
trap 'stop_game; stop_x; rm -rf "$work"' EXIT
start_x
export SDL_AUDIODRIVER=dummy
"$game" --window --scale 1 --mute --english >"$work/game.log" 2>&1 &
game_pid=$!
find_window
expect_screen "the main menu" 12 30 15 "1.Начать Игру!"
press 1 1
expect_screen "the name prompt" 1 1 11 "С кем"
xdotool type --delay 20 "Sasha"
press Return
for key in 1 2 3 4; do press "$key" Return; done
press space
expect_screen "the toss question" 11 5 11 "Орел или решка? (1-орел/0-решка)"
press 1 space
for key in 5 6 7 8 9; do press "$key" Return; done
sleep 1
capture_window
"$check" png "$work/shot.xwd" "$docs/english.png" || fail "cannot write docs/english.png"
echo "docs/english.png"
"$check" close "$window"
wait "$game_pid" || true
game_pid=""
