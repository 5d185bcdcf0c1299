#!/usr/bin/env bash
# When no window can be seen, the game says so in one line instead of
# playing in a window nobody sees: no display, a display nobody serves, no
# window module. Asked for by itself, the window gives way to the terminal
# (here none either: its own one line, at once).
#
#   no_window_test.sh GAME
set -euo pipefail

game=$1

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

export ASAN_OPTIONS=$window_asan_options

make_work bc-no-window
trap 'remove_work' EXIT

# A display number no X server serves.
free_display=59
while [[ -e /tmp/.X11-unix/X$free_display || -e /tmp/.X$free_display-lock ]]; do free_display=$((free_display + 1)); done

# The game alone, without its module beside it or installed.
mkdir "$work/alone"
cp "$game" "$work/alone/"
alone="$work/alone/$(basename "$game")"

# Each case: what, the game, the environment's display, the options, and
# the one line it must say (exit status 1).
cases=(
    "no display" "$game" "" --window
    "bulls-cows: no display for the window: DISPLAY and WAYLAND_DISPLAY are not set"
    "a display nobody serves" "$game" ":$free_display" --window
    "bulls-cows: cannot open the display :$free_display"
    "a display nobody serves, the device chosen by itself" "$game" ":$free_display" ""
    "bulls-cows: *terminal*"
    "no window module" "$alone" ":$free_display" --window
    "bulls-cows: cannot load the window: no bulls-cows-window.so beside the program or in *"
)
for ((i = 0; i < ${#cases[@]}; i += 5)); do
    what=${cases[i]} program=${cases[i + 1]} display=${cases[i + 2]} option=${cases[i + 3]} said=${cases[i + 4]}
    status=0
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" XDG_RUNTIME_DIR="$work" \
        timeout 10 "$program" $option </dev/null >"$work/out" 2>"$work/err" || status=$?
    ((status == 1)) || fail "$what: status $status"
    [[ $(wc -l <"$work/err") == 1 ]] || fail "$what: standard error holds: $(cat "$work/err")"
    # shellcheck disable=SC2053  # the expected line may hold a pattern
    [[ $(cat "$work/err") == $said ]] || fail "$what: says '$(cat "$work/err")'"
    [[ ! -s $work/out ]] || fail "$what: writes to standard output"
done
# Wayland named without its runtime folder: the library's own complaint is
# held back, and the game's line is the only one.
status=0
env -u DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER WAYLAND_DISPLAY=wayland-59 \
    timeout 10 "$game" --window </dev/null >"$work/out" 2>"$work/err" || status=$?
((status == 1)) || fail "Wayland without its folder: status $status"
[[ $(cat "$work/err") == "bulls-cows: cannot open the display wayland-59" ]] ||
    fail "Wayland without its folder: standard error holds: $(cat "$work/err")"
echo "no window: ok"
