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
    unset WAYLAND_DISPLAY
    export SDL_VIDEODRIVER=x11
fi

BC_LATENCY_LOG="$work/latency.txt" "$game" --window --scale 1 >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1) || die "no window appeared"
timeout 5 xdotool windowfocus --sync "$window" || die "cannot focus the window"

# Nanoseconds all the game's threads have run (the scheduler's own count,
# finer than the clock ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$game_pid"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }

# Prints the game's CPU share while it waits for $idle_seconds.
measure_idle() {
    local what=$1 start_cpu start_ns end_cpu end_ns
    sleep 1  # the screen is drawn and the game waits
    start_cpu=$(cpu_ns)
    start_ns=$(date +%s%N)
    sleep "$idle_seconds"
    end_cpu=$(cpu_ns)
    end_ns=$(date +%s%N)
    awk -v what="$what" -v cpu=$((end_cpu - start_cpu)) -v ns=$((end_ns - start_ns)) \
        'BEGIN { printf "idle %s: %.3f %% of one core over %.1f s\n", what, 100 * cpu / ns, ns / 1e9 }'
}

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

[[ -s $work/latency-run.txt ]] || die "no key-to-present times were written"
sort -n "$work/latency-run.txt" | awk '
    { t[NR] = $1 }
    END {
        median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "key to present over %d keys: median %.2f ms, worst %.2f ms\n", NR, median / 1000, t[NR] / 1000
    }'
