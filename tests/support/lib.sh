# shellcheck shell=bash
# Shell pieces every window and terminal harness shares; sourced by
# tests/devices/window/lib.sh and tests/devices/terminal/lib.sh. The script that sources them
# defines fail MESSAGE (say what failed, exit 1).

# Tries per second of retry_for. A look at a terminal pane is cheap and may be
# tried more often (tests/devices/terminal/lib.sh sets 20).
: "${retry_rate:=10}"

# Repeats a command every 1/$retry_rate s until it succeeds, at most $1
# seconds; the last try shows its errors.
retry_for() {
    local tries=$(($1 * retry_rate)) pause
    shift
    printf -v pause '0.%03d' $((1000 / retry_rate))
    while ((tries-- > 0)); do
        "$@" 2>/dev/null && return 0
        sleep "$pause"
    done
    "$@"
}

# A sound device that takes nothing: a reader of the pipe $1, stopped once
# it is cat waiting to read (not the shell before its exec). Sets $reader;
# stop_reader ends it.
reader=""
start_stopped_reader() {
    cat "$1" >/dev/null &
    reader=$!
    retry_for 2 is_cat "$reader" || fail "the pipe's reader did not start"
    kill -STOP "$reader"
}
# A sound device that stops in the middle of a tone: a reader of the pipe $1
# that stops itself once it has read the first sound (the pipe made as small
# as it goes, so that it is full at once). Sets $reader.
start_reader_stopping_in_a_tone() {
    python3 -c '
import array, fcntl, os, signal, sys
pipe = os.open(sys.argv[1], os.O_RDONLY)
fcntl.fcntl(pipe, fcntl.F_SETPIPE_SZ, 4096)
while block := os.read(pipe, 4096):
    if any(array.array("h", block[: len(block) // 2 * 2])):
        os.kill(os.getpid(), signal.SIGSTOP)
' "$1" &
    reader=$!
}
is_cat() { [[ "$(readlink "/proc/$1/exe")" -ef "$(command -v cat)" ]]; }
stop_reader() {
    [[ -n $reader ]] || return 0
    kill -KILL "$reader" 2>/dev/null || true
    wait "$reader" 2>/dev/null || true
    reader=""
}

# Makes the run's own folder $work, named after $1.
make_work() { work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX"); }

# Waits for what is still running in the background (it may write into
# $work), then removes $work; the last step of every exit trap.
remove_work() {
    wait 2>/dev/null || true
    rm -rf "$work"
}

# Shows the last 20 lines of each given log that holds anything.
show_logs() {
    local log
    for log in "$@"; do
        [[ -s $log ]] && { echo "--- $(basename "$log"):" >&2; tail -n 20 "$log" >&2; }
    done
    return 0
}
