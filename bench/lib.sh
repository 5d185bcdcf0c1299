# shellcheck shell=bash disable=SC2034,SC2154  # variables shared with the sourcing script
# Pieces of the measurement scripts: the game to measure, the CPU time it
# takes and how often it wakes. Sourced by bench/*.sh after tests/devices/window/lib.sh
# or tests/devices/terminal/lib.sh.

# Says what went wrong, after the script's name, and stops.
fail() {
    echo "$(basename "$0" .sh): $*" >&2
    exit 1
}

# The game named by $1, or the release build; sets $game.
choose_game() {
    game=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/bulls-cows}
    [[ -x $game ]] || fail "no game at $game (make build)"
}

# Nanoseconds all the game's threads have run (the scheduler's own count,
# finer than the clock ticks of /proc/PID/stat).
# awk sums in doubles (exact to 2^53 ns) and prints them with %.0f: its %d
# stops at 2^31, some 2.1 s of CPU.
cpu_ns() { cat /proc/"$game_pid"/task/*/schedstat | awk '{ s += $1 } END { printf "%.0f", s }'; }

# Times all the game's threads went to sleep of their own accord (their
# voluntary context switches), summed as cpu_ns sums.
wakeups() { cat /proc/"$game_pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { printf "%.0f", s }'; }

# Prints the game's share of one core while it waits for $1 seconds, after
# a second in which it draws its screen and settles.
idle_cpu_share() {
    local start_cpu start_ns end_cpu end_ns
    sleep 1
    start_cpu=$(cpu_ns)
    start_ns=$(date +%s%N)
    sleep "$1"
    end_cpu=$(cpu_ns)
    end_ns=$(date +%s%N)
    awk -v cpu=$((end_cpu - start_cpu)) -v ns=$((end_ns - start_ns)) \
        'BEGIN { printf "%.3f %% of one core over %.1f s", 100 * cpu / ns, ns / 1e9 }'
}
