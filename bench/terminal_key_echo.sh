#!/usr/bin/env bash
# Measures how quickly a typed key shows in the terminal: the game echoing a
# character of its name line, side by side with a plain shell (bash at its
# prompt) echoing the same keys in the same terminal emulator (tmux).
#
#   bench/terminal_key_echo.sh [GAME] [KEYS]
#     GAME  the game to measure (default: build/bulls-cows, the release build)
#     KEYS  how many keys to time on each side (default: 40)
#
# Each key is sent with tmux send-keys and timed until capture-pane shows the
# pane changed, so both sides carry the same cost of sending and capturing.
# Target: the game no slower than the shell.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/devices/terminal/lib.sh
source "$here/tests/devices/terminal/lib.sh"
# shellcheck source=lib.sh
source "$here/bench/lib.sh"

keys=${2:-40}

make_work bc-bench
socket="bc-bench-echo-$$"
trap 'stop_tmux; remove_work' EXIT

choose_game "${1:-}"
write_tmux_conf

open_pane game "$game --terminal --mute"
open_pane shell "$plain_shell"

wait_for_pane game "Начать Игру"
tmux_ send-keys -t game 1
tmux_ send-keys -t game 1
wait_for_pane game "Введите имя"
wait_for_pane shell '^\$'

# Times $keys keys typed into pane $1, one at a time; prints the times in ms.
time_keys() {
    local pane=$1 letters=abcdefghijklmnopqrstuvwxyz before start now i
    for ((i = 0; i < keys; i++)); do
        before=$(tmux_ capture-pane -p -t "$pane")
        start=$EPOCHREALTIME
        tmux_ send-keys -t "$pane" -l "${letters:i % 26:1}"
        while [[ $(tmux_ capture-pane -p -t "$pane") == "$before" ]]; do
            now=$EPOCHREALTIME
            (( ${now/./} - ${start/./} < 2000000 )) || fail "$pane did not show key $((i + 1)) within 2 s"
        done
        now=$EPOCHREALTIME
        awk -v a="$start" -v b="$now" 'BEGIN { printf "%.3f\n", (b - a) * 1000 }'
        sleep 0.05
    done
}

summary() {
    sort -n | awk -v what="$1" '{ t[NR] = $1; sum += $1 }
        END { printf "%-22s median %.2f ms, mean %.2f ms, slowest %.2f ms (%d keys)\n",
                     what, t[int((NR + 1) / 2)], sum / NR, t[NR], NR }'
}

time_keys game | summary "game (name line):"
time_keys shell | summary "shell (bash prompt):"
