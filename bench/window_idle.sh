#!/usr/bin/env bash
# Measures the window: the CPU share of the game while it waits (at the main
# menu, on the about page, in line input), its peak memory, and the time
# from taking a key to presenting its frame (the game's own timestamps,
# written when BC_LATENCY_LOG names a file).
#
#   bench/window_idle.sh [GAME] [SECONDS]
#     GAME     the game to measure (default: build/bulls-cows, the release build)
#     SECONDS  how long to idle in each wait (default: 10)
#
# Runs on a virtual X server of its own (Xvfb) unless BENCH_DISPLAY names a
# display to use instead, e.g. BENCH_DISPLAY=$DISPLAY for the desktop.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/devices/window/lib.sh
source "$here/tests/devices/window/lib.sh"
# shellcheck source=lib.sh
source "$here/bench/lib.sh"

idle_seconds=${2:-10}
keys=40             # key presses for the latency figures
key_gap=0.2         # seconds between them

make_work bc-bench
trap 'stop_game; stop_x; remove_work' EXIT

choose_game "${1:-}"

if [[ -n ${BENCH_DISPLAY:-} ]]; then
    export DISPLAY=$BENCH_DISPLAY
else
    start_x
fi

BC_LATENCY_LOG="$work/latency.txt" "$game" --window --scale 1 >"$work/game.log" 2>&1 &
game_pid=$!
find_window

# Prints the game's CPU share while it waits (at $1) for $idle_seconds.
measure_idle() { echo "idle $1: $(idle_cpu_share "$idle_seconds")"; }

measure_idle "at the main menu (key loop)"
xdotool key 2
measure_idle "on the about page (wait for any key)"
xdotool key space
sleep 0.5

# Keys: "2" opens the about page, a space goes back to the main menu; each
# changes the screen once.
: >"$work/latency.txt"
for ((i = 0; i < keys; i++)); do
    if ((i % 2 == 0)); then xdotool key 2; else xdotool key space; fi
    sleep "$key_gap"
done
cp "$work/latency.txt" "$work/latency-run.txt"

# "1" twice: the level menu, then registration's name line.
xdotool key 1
sleep 0.5
xdotool key 1
measure_idle "in line input (the player's name)"

awk '/^VmHWM/ { printf "peak memory: %.1f MiB resident", $2 / 1024 }
     /^RssAnon/ { printf " (%.1f MiB of it private at the end)\n", $2 / 1024 }' "/proc/$game_pid/status"

[[ -s $work/latency-run.txt ]] || fail "no key-to-present times were written"
sort -n "$work/latency-run.txt" | awk '
    { t[NR] = $1 }
    END {
        median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "key to present over %d keys: median %.2f ms, worst %.2f ms\n", NR, median / 1000, t[NR] / 1000
    }'
