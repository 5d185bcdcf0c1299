#!/usr/bin/env bash
# The game's weight and speed on each device, beside a shell for scale:
# peak memory, idle CPU and wake-ups per second at the main menu, the time
# from start to the first screen, and --version; with the window's present
# at scale 4 when bench/window_bench is built.
#
#   bench/startup_idle.sh [GAME] [RUNS] [IDLE_SECONDS]
#     GAME          the game to measure (default: build/bulls-cows, the release build)
#     RUNS          runs of each start-up time, of which the median shows (default: 20)
#     IDLE_SECONDS  how long each idle wait is measured (default: 10)
#
# Wake-ups are the voluntary context switches of all the process's threads
# (/proc/PID/task/*/status) while it waits; peak memory is VmHWM. The window
# runs on a virtual X server of its own (Xvfb); the terminal and the shell
# wait in an 80 x 30 tmux pane and start on script's pseudo-terminal (which
# logs when their output comes). Run it on an idle machine.
#
# Targets: --version under 3 ms, an empty headless script under 10 ms, the
# terminal's menu under 15 ms, the window's first frame under 100 ms; at the
# menu no wake-ups in the terminal and at most 1/s in the window, and idle
# CPU under 0.05 %; a frame presented at scale 4 in under 8 ms.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/devices/window/lib.sh
source "$here/tests/devices/window/lib.sh"
# shellcheck source=../tests/devices/terminal/lib.sh
source "$here/tests/devices/terminal/lib.sh"
# shellcheck source=lib.sh
source "$here/bench/lib.sh"

runs=${2:-20}
idle_seconds=${3:-10}
# The picture's top left on the virtual screen (the window, at scale 1,
# centred on 1024 x 768 by SDL where no window manager places it) and the
# menu's first item, whose first pixel tells that the menu is on show.
picture_x=192
picture_y=144
menu_item=(12 30 15 "1.Начать Игру!")

make_work bc-bench
socket="bc-bench-start-$$"
trap 'stop_game; stop_tmux; stop_x; remove_work' EXIT

choose_game "${1:-}"
check=$(dirname "$game")/tests/devices/window/window_check
[[ -x $check ]] || check=$here/build-debug/tests/devices/window/window_check
[[ -x $check ]] || fail "no window_check (build the tests: make test)"
bench_dir=${BC_BENCH_DIR:-$(dirname "$0")/../build-bench/bench}  # where make bench builds window_bench

now_us() { echo $((${EPOCHREALTIME/./})); }

# The median of the numbers on standard input, in milliseconds from microseconds.
median_ms() { sort -n | awk '{ t[NR] = $1 } END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.1f ms", m / 1000 }'; }

peak_memory() { awk '/^VmHWM/ { printf "%.1f MB", $2 / 1024 }' "/proc/$game_pid/status"; }

# "CPU %, wake-ups/s" of $game_pid over $idle_seconds, after a second to settle.
idle_figures() {
    sleep 1
    local cpu0 wake0 t0 cpu1 wake1 t1
    cpu0=$(cpu_ns) wake0=$(wakeups) t0=$(date +%s%N)
    sleep "$idle_seconds"
    cpu1=$(cpu_ns) wake1=$(wakeups) t1=$(date +%s%N)
    awk -v cpu=$((cpu1 - cpu0)) -v wake=$((wake1 - wake0)) -v ns=$((t1 - t0)) \
        'BEGIN { printf "%.3f %%, %.1f/s", 100 * cpu / ns, wake / (ns / 1e9) }'
}

# Starts $2 in the pane of session "game", which says who it is in
# $work/pid; sets $game_pid.
start_in_pane() {
    rm -f "$work/pid"
    printf 'echo $$ >%s\nexec %s\n' "$work/pid" "$2" >"$work/pane.sh"
    open_pane game "sh $work/pane.sh"
    retry_for 10 test -s "$work/pid" || fail "$1 did not start"
    game_pid=$(cat "$work/pid")
}

# Microseconds from starting command $1 on a terminal of its own (script's
# pseudo-terminal, 80 x 30) to its first output that holds the text $2:
# script logs when each piece of output came.
terminal_start_us() {
    rm -f "$work/out" "$work/timing"
    LINES=30 COLUMNS=80 TERM=xterm-256color timeout 0.5 script -q -E never --log-out "$work/out" \
        --log-timing "$work/timing" -c "$1" </dev/null >/dev/null 2>&1 || true
    local header at
    header=$(head -n 1 "$work/out" | wc -c) # script's own first line
    at=$(grep -b -o -F "$2" "$work/out" | head -n 1 | cut -d : -f 1)
    [[ -n $at ]] || fail "'$1' never showed '$2'"
    awk -v at=$((at - header)) '{ seconds += $1; bytes += $2; if (bytes > at) { printf "%.0f\n", seconds * 1e6; exit } }' \
        "$work/timing"
}

# ---- the window -------------------------------------------------------------

start_x
window_memory=$(
    "$game" --window --scale 1 --mute >"$work/game.log" 2>&1 &
    game_pid=$!
    "$check" await-text "$picture_x" "$picture_y" "${menu_item[@]}" 10 >/dev/null || fail "no menu in the window"
    echo "$(peak_memory);$(idle_figures)"
    kill "$game_pid"
)
for ((i = 0; i < runs; i++)); do
    "$check" await-text "$picture_x" "$picture_y" "${menu_item[@]}" 10 >"$work/seen" &
    watcher=$!
    sleep 0.2 # the watcher is connected and looking
    start=$(now_us)
    "$game" --window --scale 1 --mute >"$work/game.log" 2>&1 &
    game_pid=$!
    wait "$watcher" || fail "no menu in the window: $(cat "$work/game.log")"
    echo $(($(cat "$work/seen") / 1000 - start))
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
done >"$work/window-start"
window_start=$(median_ms <"$work/window-start")

present="—"
if [[ -x $bench_dir/window_bench ]]; then
    stop_x
    xvfb_screen=2688x2048 start_x
    present=$("$bench_dir/window_bench" --benchmark_format=csv 2>/dev/null |
        awk -F, '/present_at_scale_4/ { printf $9 == "true" ? "failed: %s" : "%.2f ms", $9 == "true" ? $10 : $3 }')
fi
stop_x

# ---- the terminal and the shell -----------------------------------------------

# One server for all the panes: a session of its own keeps it running.
write_tmux_conf
open_pane keep "sleep 100000"
start_in_pane "the game" "$game --terminal --mute"
wait_for_pane game "Начать Игру"
terminal_figures="$(peak_memory);$(idle_figures)"
tmux_ kill-session -t game

start_in_pane "the shell" "$plain_shell"
wait_for_pane game '^[$#]'
shell_figures="$(peak_memory);$(idle_figures)"
tmux_ kill-session -t game

for ((i = 0; i < runs; i++)); do terminal_start_us "$game --terminal --mute" "Начать"; done >"$work/terminal-start"
terminal_start=$(median_ms <"$work/terminal-start")
for ((i = 0; i < runs; i++)); do terminal_start_us "$plain_shell" '$ '; done >"$work/shell-start"
shell_start=$(median_ms <"$work/shell-start")

# ---- headless, --version ----------------------------------------------------------

: >"$work/empty.keys"
/usr/bin/time -f %M -o "$work/rss" "$game" --headless --keys "$work/empty.keys" >/dev/null
headless_memory=$(awk '{ printf "%.1f MB", $1 / 1024 }' "$work/rss")
for ((i = 0; i < runs; i++)); do
    start=$(now_us)
    "$game" --headless --keys "$work/empty.keys" >/dev/null
    echo $(($(now_us) - start))
done >"$work/headless-start"
headless_start=$(median_ms <"$work/headless-start")
for ((i = 0; i < runs; i++)); do
    start=$(now_us)
    "$game" --version >/dev/null
    echo $(($(now_us) - start))
done >"$work/version"
version=$(median_ms <"$work/version")

# ---- the table ------------------------------------------------------------------------

IFS=';' read -r wm wi <<<"$window_memory"
IFS=';' read -r tm ti <<<"$terminal_figures"
IFS=';' read -r sm si <<<"$shell_figures"
echo "$game, median of $runs runs, idle over $idle_seconds s"
echo
echo "| figure | window | terminal | headless | bash, same run |"
echo "|---|---|---|---|---|"
echo "| peak memory (VmHWM) | $wm | $tm | $headless_memory | $sm |"
echo "| idle at the menu: CPU, wake-ups | $wi | $ti | — | $si |"
echo "| start to first screen | $window_start | $terminal_start | $headless_start (an empty script) | $shell_start (prompt) |"
echo "| \`--version\` | $version | | | |"
echo "| present at scale 4 | $present | | | |"
