#!/usr/bin/env bash
# Peak memory of headless runs on long and endless inputs: key scripts,
# recordings and standard input are read line by line as the run takes
# them, so no input fills memory.
#
#   bench/input_memory.sh [GAME] [OTHER_GAME]
#     GAME        the game to measure (default: build/bulls-cows, the release build)
#     OTHER_GAME  a second build measured beside it (an older one, say)
#
# A run is measured with GNU time (its maximum resident set); one reading
# /dev/zero is stopped after 2 s if it has not ended (a build that reads
# its input whole grows by some 600 MB/s there), and one fed by a pipe that
# never ends shows its VmHWM after 3 s, then is stopped.
#
# Goal: every run under 12 MB; the 1 M-key script took 51-57 MB when
# scripts were read whole.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=lib.sh
source "$here/bench/lib.sh"

choose_game "${1:-}"
games=("$game")
[[ -n ${2:-} ]] && games+=("$2")
[[ -x /usr/bin/time ]] || fail "GNU time is missing (Debian package time)"

work=$(mktemp -d "${TMPDIR:-/tmp}/bc-input-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The scripts: a million keys three ways, each at the main menu (Esc and x do nothing there).
lines_of() { awk -v n="$1" -v line="$2" 'BEGIN { for (i = 0; i < n; i++) print line }'; }
lines_of 1000000 'key esc' >"$work/lines.keys"
lines_of 10000 "type $(printf 'x%.0s' $(seq 100))" >"$work/typed.keys"
lines_of 10 'key esc 100000' >"$work/repeats.keys"

# Peak memory of a run, in MB, and its exit status; one still running
# after $1 seconds is stopped there.
peak_of_run() {
    local seconds=$1 status=0 how
    shift
    /usr/bin/time -f %M -o "$work/rss" timeout "$seconds" "$@" >/dev/null 2>"$work/err" || status=$?
    how="status $status"
    [[ $status != 124 ]] || how="still running, stopped after $seconds s"
    tail -n 1 "$work/rss" | awk -v how="$how" '{ printf "%.1f MB (%s)", $1 / 1024, how }'
}

# Peak memory of a run fed by an endless pipe, after 3 s.
peak_of_endless() {
    local game_pid peak
    yes 'key esc' | "$@" >/dev/null 2>&1 &
    game_pid=$!
    sleep 3
    peak=$(awk '/^VmHWM/ { printf "%.1f MB after 3 s", $2 / 1024 }' /proc/"$game_pid"/status 2>/dev/null || true)
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    echo "${peak:-ended}"
}

for g in "${games[@]}"; do
    echo "== $g"
    "$g" --headless --keys "$work/lines.keys" --record "$work/long.rec" >/dev/null 2>&1 || true
    printf '%-44s %s\n' \
        "1 M keys, one a line (8 MB)" "$(peak_of_run 60 "$g" --headless --keys "$work/lines.keys")" \
        "1 M keys in 10,000 type lines" "$(peak_of_run 60 "$g" --headless --keys "$work/typed.keys")" \
        "1 M keys as 10 lines of key esc 100000" "$(peak_of_run 60 "$g" --headless --keys "$work/repeats.keys")" \
        "the recording of 1 M keys, replayed ($(du -h "$work/long.rec" | cut -f1))" \
        "$(peak_of_run 60 "$g" --headless --replay "$work/long.rec")" \
        "--keys /dev/zero" "$(peak_of_run 2 "$g" --headless --keys /dev/zero)" \
        "--replay /dev/zero" "$(peak_of_run 2 "$g" --headless --replay /dev/zero)" \
        "yes 'key esc' | --keys - (endless)" "$(peak_of_endless "$g" --headless --keys -)"
done
