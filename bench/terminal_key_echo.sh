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
game=${1:-$here/build/bulls-cows}
keys=${2:-40}
export LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/bc-bench.XXXXXX")
socket="bc-bench-echo-$$"
tmux_() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
    tmux_ kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

die() {
    echo "terminal_key_echo: $*" >&2
    exit 1
}

[[ -x $game ]] || die "no game at $game (make build)"
printf 'set -g default-terminal tmux-256color\nset -g status off\n' >"$work/tmux.conf"

tmux_ new-session -d -s game -x 80 -y 30 "$game --terminal --mute"
tmux_ new-session -d -s shell -x 80 -y 30 "env HISTFILE=/dev/null PS1='\$ ' bash --norc --noprofile"

wait_for() {
    for _ in $(seq 100); do tmux_ capture-pane -p -t "$1" | grep -q "$2" && return 0; sleep 0.05; done
    die "$1 never showed '$2'"
}

wait_for game "Начать Игру"
tmux_ send-keys -t game 1
tmux_ send-keys -t game 1
wait_for game "Введите имя"
wait_for shell '^\$'

# Times $keys keys typed into pane $1, one at a time; prints the times in ms.
time_keys() {
    local pane=$1 letters=abcdefghijklmnopqrstuvwxyz before start now i
    for ((i = 0; i < keys; i++)); do
        before=$(tmux_ capture-pane -p -t "$pane")
        start=$EPOCHREALTIME
        tmux_ send-keys -t "$pane" -l "${letters:i % 26:1}"
        while [[ $(tmux_ capture-pane -p -t "$pane") == "$before" ]]; do
            now=$EPOCHREALTIME
            (( ${now/./} - ${start/./} < 2000000 )) || die "$pane did not show key $((i + 1)) within 2 s"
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
