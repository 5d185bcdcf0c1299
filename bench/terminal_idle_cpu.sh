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
game=${1:-$here/build/bulls-cows}
seconds=${2:-10}
export LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/bc-bench.XXXXXX")
socket="bc-bench-idle-$$"
tmux_() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
    tmux_ kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

die() {
    echo "terminal_idle_cpu: $*" >&2
    exit 1
}

[[ -x $game ]] || die "no game at $game (make build)"
printf 'set -g default-terminal tmux-256color\nset -g status off\n' >"$work/tmux.conf"

tmux_ new-session -d -s game -x 80 -y 30 "sh -c 'echo \$\$ >$work/pid; exec $game --terminal --mute'"
for _ in $(seq 100); do [[ -s $work/pid ]] && break; sleep 0.05; done
[[ -s $work/pid ]] || die "the game did not start"
pid=$(cat "$work/pid")

shows() { tmux_ capture-pane -p -t game | grep -q "$1"; }
wait_for() {
    for _ in $(seq 100); do shows "$1" && return 0; sleep 0.05; done
    die "the game never showed '$1'"
}

# CPU time of all the game's threads, in nanoseconds.
cpu_ns() {
    local total=0 task
    for task in /proc/"$pid"/task/*/schedstat; do
        read -r ns _ <"$task"
        total=$((total + ns))
    done
    echo "$total"
}

measure() {
    local what=$1 start_cpu start_wall end_cpu end_wall
    sleep 1  # drawn, and waiting
    start_cpu=$(cpu_ns)
    start_wall=$(date +%s%N)
    sleep "$seconds"
    end_cpu=$(cpu_ns)
    end_wall=$(date +%s%N)
    awk -v what="$what" -v cpu=$((end_cpu - start_cpu)) -v wall=$((end_wall - start_wall)) \
        'BEGIN { printf "%-28s %.3f %% of one core over %.1f s (target under 0.2 %%)\n", what, 100 * cpu / wall, wall / 1e9 }'
}

wait_for "Начать Игру"
measure "waiting at the main menu:"
tmux_ send-keys -t game 1
tmux_ send-keys -t game 1
wait_for "Введите имя"
measure "waiting for a typed line:"
