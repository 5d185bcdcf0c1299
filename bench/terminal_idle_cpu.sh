#!/usr/bin/env bash
# Measures the game waiting in a terminal (tmux, 80 x 30): its CPU share and
# how often it wakes up (voluntary context switches of all its threads), at
# the main menu and while it waits in line input for the next typed key.
#
#   bench/terminal_idle_cpu.sh [GAME] [SECONDS]
#     GAME     the game to measure (default: build/bulls-cows, the release build)
#     SECONDS  how long to measure each wait (default: 10)
#
# Targets: 0 wake-ups a second and under 0.05 % of one core in each.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/devices/terminal/lib.sh
source "$here/tests/devices/terminal/lib.sh"
# shellcheck source=lib.sh
source "$here/bench/lib.sh"

seconds=${2:-10}

make_work bc-bench
socket="bc-bench-idle-$$"
trap 'stop_tmux; remove_work' EXIT

choose_game "${1:-}"
write_tmux_conf

open_pane game "sh -c 'echo \$\$ >$work/pid; exec $game --terminal --mute'"
await_game_pid

measure() {
    local start_cpu start_ns start_wakeups end_cpu end_ns end_wakeups
    sleep 1  # the screen drawn, the game settled
    start_wakeups=$(wakeups)
    start_cpu=$(cpu_ns)
    start_ns=$(date +%s%N)
    sleep "$seconds"
    end_wakeups=$(wakeups)
    end_cpu=$(cpu_ns)
    end_ns=$(date +%s%N)
    awk -v what="$1" -v cpu=$((end_cpu - start_cpu)) -v ns=$((end_ns - start_ns)) -v n=$((end_wakeups - start_wakeups)) \
        'BEGIN { printf "%-28s %.3f %% of one core, %.1f wake-ups a second over %.1f s (targets: under 0.05 %%, 0)\n",
                 what, 100 * cpu / ns, n / (ns / 1e9), ns / 1e9 }'
}

wait_for_pane game "Начать Игру"
measure "waiting at the main menu:"
tmux_ send-keys -t game 1
tmux_ send-keys -t game 1
wait_for_pane game "Введите имя"
measure "waiting for a typed line:"
