#!/usr/bin/env bash
# --record, --replay and --transcript from the command line: a run recorded
# headless or in a real terminal (tmux) replays headless, and one recorded
# headless replays in a window, to the same last screen, transcript and exit
# status; a run ended by a quit signal replays to where it ended; a damaged
# or diverging recording stops with its file, its line and a failing status.
#   replay_cli_test.sh GAME REPLAYS_DIR
set -euo pipefail
game=$1
replays=$2

export LC_ALL=C.UTF-8
# The terminal libraries keep their terminal descriptions until exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d "${TMPDIR:-/tmp}/bc-replay.XXXXXX")
socket="bc-replay-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tmux_ kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the game, keeping its status in $status and its standard error in $work/err.
run() {
    status=0
    "$game" "$@" 2>"$work/err" || status=$?
}

# The same last screen and the same tones; when a tone starts depends on
# the pace of the device, which a replay does not keep.
same_dumps() {
    for file in screen.txt screen.colours.txt screen.png; do
        cmp -s "$1/$file" "$2/$file" || fail "$file differs between $1 and $2"
    done
    [ "$(cut -d' ' -f2- "$1/tones.txt")" = "$(cut -d' ' -f2- "$2/tones.txt")" ] || fail "the tones differ"
}

# Headless: recorded from a key script, replayed from the recording.
for name in win loss; do
    mkdir -p "$work/$name.live" "$work/$name.again"
    run --headless --keys "$replays/$name.keys" --record "$work/$name.rec" --transcript "$work/$name.live.txt" \
        --dump "$work/$name.live"
    live_status=$status
    cp "$work/err" "$work/$name.live.err"
    run --headless --replay "$work/$name.rec" --transcript "$work/$name.again.txt" --dump "$work/$name.again"
    [ "$status" = "$live_status" ] || fail "$name: the replay exits with $status, the run with $live_status"
    cmp -s "$work/err" "$work/$name.live.err" || fail "$name: standard error differs: $(cat "$work/err")"
    cmp -s "$work/$name.live.txt" "$work/$name.again.txt" || fail "$name: the transcripts differ"
    same_dumps "$work/$name.live" "$work/$name.again"
done
[ "$live_status" = 6 ] || fail "the lost game ends with $live_status, not the error report's 6"
[ "$(cat "$work/err")" = "Error 6  at pgm-ctr: 7 " ] || fail "the error report reads '$(cat "$work/err")'"

# Headless, ended by a signal while it waits for the next line of its
# script: the recording has the keys played, the clock readings and a
# `stop` with the signal's status; the last screen and tones are dumped,
# and the replay reaches the same screen with the same status.
for signal in INT TERM HUP; do
    rec="$work/$signal.rec"
    mkdir -p "$work/$signal.live" "$work/$signal.again"
    mkfifo "$work/$signal.fifo"
    "$game" --headless --keys - --record "$rec" --dump "$work/$signal.live" <"$work/$signal.fifo" 2>"$work/err" &
    pid=$!
    exec 3>"$work/$signal.fifo"
    printf 'type 1\ntype 1\nline 1234\nwait 1\n' >&3
    for _ in $(seq 100); do [ "$(grep -c "^key " "$rec")" = 7 ] && break; sleep 0.1; done
    [ "$(grep -c "^key " "$rec")" = 7 ] || fail "SIG$signal: the keys did not reach the recording: $(cat "$rec")"
    kill "-$signal" "$pid"
    live_status=0
    wait "$pid" || live_status=$?
    exec 3>&-
    [ "$live_status" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal ends the run with $live_status"
    tail -n 1 "$rec" | grep -qx "stop [0-9]* keys $live_status" || fail "SIG$signal: the recording ends '$(tail -n 1 "$rec")'"
    run --headless --replay "$rec" --dump "$work/$signal.again"
    [ "$status" = "$live_status" ] || fail "SIG$signal: the replay exits with $status: $(cat "$work/err")"
    same_dumps "$work/$signal.live" "$work/$signal.again"
done

# The transcript on standard error.
run --headless --replay "$work/win.rec" --transcript -
cmp -s "$work/err" "$work/win.live.txt" || fail "--transcript - does not write the transcript to standard error"

# Damaged and diverging recordings: one line naming the file and the line.
sed '$d' "$work/win.rec" >"$work/cut.rec"
run --headless --replay "$work/cut.rec"
[ "$status" = 2 ] || fail "a cut recording exits with $status"
grep -qx "bulls-cows: $work/cut.rec: line [0-9]*: the recording ends here without its last line.*" "$work/err" ||
    fail "a cut recording says: $(cat "$work/err")"
mkdir "$work/folder.rec"
run --headless --replay "$work/folder.rec"
[ "$status" = 2 ] || fail "a folder as the recording exits with $status"
[ "$(cat "$work/err")" = "bulls-cows: $work/folder.rec: is a folder, not a file" ] ||
    fail "a folder as the recording says: $(cat "$work/err")"
sed '0,/^clock \([0-9]*\) [0-9.]*$/s//clock \1 1e30/' "$work/win.rec" >"$work/late.rec"  # long after midnight
run --headless --replay "$work/late.rec"
[ "$status" = 2 ] || fail "a clock reading beyond the day exits with $status"
grep -qx "bulls-cows: $work/late.rec: line [0-9]*: 'clock' takes a point, the seconds since midnight (0 to 86400).*" \
    "$work/err" || fail "a clock reading beyond the day says: $(cat "$work/err")"
sed '0,/^key [0-9]* 50$/s//key 1 49/' "$work/win.rec" >"$work/other.rec"
run --headless --replay "$work/other.rec"
[ "$status" = 1 ] || fail "a diverging recording exits with $status"
grep -qx "bulls-cows: $work/other.rec: line [0-9]*: the run .*, but the recording has .* here" "$work/err" ||
    fail "a diverging recording says: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" = 1 ] || fail "more than one line for a diverging recording"

# A whole game in a real terminal, replayed headless: the same transcript,
# so the same secret, computer guesses and scores, and the same farewell.
# Each batch of keys waits for the screen it is typed at (up to 10 s).
await_pane() {
    for _ in $(seq 100); do
        tmux_ capture-pane -p -t game 2>/dev/null | grep -q "$1" && return 0
        sleep 0.1
    done
    fail "the terminal game never showed '$1'"
}
tmux_ new-session -d -s game -x 80 -y 25 \
    "$game --terminal --mute --record $work/term.rec --transcript $work/term.txt; echo \$? >$work/term.status"
await_pane 'Начать Игру'
tmux_ send-keys -t game 1 3
# The name's prompt is in the transcript while the game waits for the name.
for _ in $(seq 50); do [ "$(tail -c 2 "$work/term.txt" 2>/dev/null)" = ':?' ] && break; sleep 0.1; done
[ "$(tail -n 1 "$work/term.txt")" = 'С кем же я сегодня играю? Введите имя (свое!):?' ] ||
    fail "the transcript does not show the waiting prompt: $(tail -n 1 "$work/term.txt")"
tmux_ send-keys -t game V a s y a Enter 1 Enter 2 Enter 3 Enter 4 Enter x 1 x
await_pane 'Введите первую цифру\|Ну,и что же я угадал'
for guess in 1234 5678 9012 3456; do
    for digit in $(echo "$guess" | grep -o .); do tmux_ send-keys -t game "$digit" Enter; done
    tmux_ send-keys -t game 1 0 Enter
done
# The lost game, a key, the main menu; the keys left over may go on to
# the level menu, which q leaves.
await_pane 'Начать Игру\|Выберите уровень игры'
tmux_ send-keys -t game q 3
await_pane 'Брумзель.Lumo.1998'
tmux_ send-keys -t game z
for _ in $(seq 100); do [ -s "$work/term.status" ] && break; sleep 0.1; done
[ "$(cat "$work/term.status" 2>/dev/null)" = 0 ] || fail "the terminal run did not end with the farewell"
grep -q 'Похоже,тебе надобно еще потренироваться,СЫНОК!!!' "$work/term.txt" || fail "the terminal game was not played to its end"
mkdir -p "$work/term.again"
run --headless --replay "$work/term.rec" --transcript "$work/term.again.txt" --dump "$work/term.again"
[ "$status" = 0 ] || fail "the terminal run replays with status $status: $(cat "$work/err")"
cmp -s "$work/term.txt" "$work/term.again.txt" || fail "the terminal run and its replay differ: $(diff "$work/term.txt" "$work/term.again.txt")"
head -n 1 "$work/term.again/screen.txt" | grep -q '^Брумзель.Lumo.1998 *$' || fail "the replay does not end on the farewell"

# A recording watched in a window (under a virtual X server) plays the same run.
printf 'type 2\nwait 0.5\ntype x\nwait 0.3\ntype 3\nwait 4\ntype z\n' >"$work/short.keys"
run --headless --keys "$work/short.keys" --record "$work/short.rec" --transcript "$work/short.txt"
status=0
SDL_AUDIODRIVER=dummy xvfb-run -a "$game" --window --mute --replay "$work/short.rec" --transcript "$work/short.window.txt" \
    2>"$work/err" || status=$?
[ "$status" = 0 ] || fail "the window replay exits with $status: $(cat "$work/err")"
cmp -s "$work/short.txt" "$work/short.window.txt" || fail "the window replay shows another run"
echo "ok"
