#!/usr/bin/env bash
# Measures the window: the CPU share and peak memory of the game idling at
# the main menu, and the time from taking a key to presenting its frame (the
# game's own timestamps, written when BC_LATENCY_LOG names a file).
#
#   bench/window_idle.sh [GAME] [SECONDS]
#     GAME     the game to measure (default: build/bulls-cows, the release build)
#     SECONDS  how long to idle (default: 10)
#
# Runs on a virtual X server of its own (Xvfb) unless BENCH_DISPLAY names a
# display to use instead, e.g. BENCH_DISPLAY=$DISPLAY for the desktop.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$here/build/bulls-cows}
idle_seconds=${2:-10}
keys=40             # key presses for the latency figures
key_gap=0.2         # seconds between them

work=$(mktemp -d "${TMPDIR:-/tmp}/bc-bench.XXXXXX")
xvfb_pid=""
game_pid=""
cleanup() {
    if [[ -n $game_pid ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

die() {
    echo "window_idle: $*" >&2
    exit 1
}

[[ -x $game ]] || die "no game at $game (make build)"

if [[ -n ${BENCH_DISPLAY:-} ]]; then
    export DISPLAY=$BENCH_DISPLAY
else
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
    [[ -s $work/display ]] || die "the X server did not start"
    export DISPLAY=":$(head -n 1 "$work/display")"
fi

BC_LATENCY_LOG="$work/latency.txt" "$game" --window --scale 1 >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1) || die "no window appeared"
timeout 5 xdotool windowfocus --sync "$window" || die "cannot focus the window"
sleep 1  # the main menu is drawn and the game waits in its key loop

# utime + stime of the game, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }

ticks_per_second=$(getconf CLK_TCK)
start_ticks=$(cpu_ticks)
start_ns=$(date +%s%N)
sleep "$idle_seconds"
end_ticks=$(cpu_ticks)
end_ns=$(date +%s%N)
awk -v t=$((end_ticks - start_ticks)) -v hz="$ticks_per_second" -v ns=$((end_ns - start_ns)) \
    'BEGIN { printf "idle at the main menu: %.2f %% of one core over %.1f s\n", 100 * t / hz / (ns / 1e9), ns / 1e9 }'

# Keys: "2" opens the about page, a space goes back to the main menu; each
# changes the screen once.
for ((i = 0; i < keys; i++)); do
    if ((i % 2 == 0)); then xdotool key 2; else xdotool key space; fi
    sleep "$key_gap"
done

awk '/^VmHWM/ { printf "peak memory: %.1f MiB\n", $2 / 1024 }' "/proc/$game_pid/status"

[[ -s $work/latency.txt ]] || die "no key-to-present times were written"
sort -n "$work/latency.txt" | awk '
    { t[NR] = $1 }
    END {
        median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "key to present over %d keys: median %.2f ms, worst %.2f ms\n", NR, median / 1000, t[NR] / 1000
    }'
