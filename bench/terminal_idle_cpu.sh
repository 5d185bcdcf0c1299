#!/usr/bin/env bash
# Measures the CPU share of the game waiting in a terminal (tmux, 80 x 30):
# at the main menu, and while it waits for a typed line (whose typing cell
# the game marks on every poll).
#
#   bench/terminal_idle_cpu.sh [GAME] [SECONDS]
#     GAME     the game to measure (default: build/bulls-cows, the release build)
#     SECONDS  how long to measure each wait (default: 10)
#
# Target: under 0.2 % of one core in each.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/terminal/lib.sh
source "$here/tests/terminal/lib.sh"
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

measure() { printf '%-28s %s (target under 0.2 %%)\n' "$1" "$(idle_cpu_share "$seconds")"; }

wait_for_pane game "Начать Игру"
measure "waiting at the main menu:"
tmux_ send-keys -t game 1
tmux_ send-keys -t game 1
wait_for_pane game "Введите имя"
measure "waiting for a typed line:"
