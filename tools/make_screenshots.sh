#!/usr/bin/env bash
# Makes the README's screenshots with the headless device: the main menu,
# the board during a game and the farewell, as docs/*.png. The clock of the
# day is fixed, so the same program makes the same pictures.
#
#   tools/make_screenshots.sh [GAME]     GAME: the program (default build/bulls-cows)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/bulls-cows}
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
