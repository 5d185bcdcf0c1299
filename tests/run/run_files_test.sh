#!/usr/bin/env bash
# What a run reads and writes, checked before anything is written: a file
# named both as an input and as an output (or as two outputs) is refused
# with status 2 and the file is left as it was; the dump folder is looked at
# before the run; a headless run with nothing to play or show is refused;
# inputs that are no script or no recording are refused at their line, at
# once; the help and the version say when they cannot be written. Inputs
# are read as the run takes them, in bounded memory. Closed standard
# streams are opened on /dev/null. On a full disk (a small tmpfs) a dump
# or recording that fails leaves no file the run made.
#   run_files_test.sh GAME
set -euo pipefail
game=$(realpath "$1")

export LC_ALL=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d "${TMPDIR:-/tmp}/bc-run-files.XXXXXX")
# A failed check may leave a game waiting for its script: it is stopped.
cleanup() {
    exec 3>&- 2>/dev/null || true
    [ -z "${game_pid:-}" ] || kill "$game_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'type 2\n' >"$work/k.txt"
"$game" --headless --keys "$work/k.txt" --record "$work/g.rec" || fail "the recording for the cases"
long=$(printf 'x%.0s' $(seq 3000))
refused="the run would write over what it reads"
own="each output needs a file of its own"
fifo="a named pipe, not a file: the run would wait until something reads it"

# what | set-up (in a fresh folder holding k.txt and g.rec) | options | status |
# the first line on standard error | a check afterwards
cases=(
    "a key script as the recording|:|--headless --keys k.txt --record k.txt|2|--keys k.txt and --record k.txt are one file: $refused|cmp -s k.txt ../k.txt"
    "a recording as the transcript through a link|ln -s g.rec link|--headless --replay g.rec --transcript link|2|--replay g.rec and --transcript link are one file: $refused|cmp -s g.rec ../g.rec"
    "standard input as the recording|:|--headless --keys - --record k.txt <k.txt|2|standard input (--keys -) and --record k.txt are one file: $refused|cmp -s k.txt ../k.txt"
    "a key script as a dump|mkdir out; cp k.txt out/tones.txt|--headless --keys out/tones.txt --dump out|2|--keys out/tones.txt and the dump out/tones.txt are one file: $refused|cmp -s out/tones.txt k.txt"
    "a key script as one of its own dumps|mkdir out; printf 'type 2\\ndump menu\\n' >out/menu.txt; cp out/menu.txt menu.keys|--headless --keys out/menu.txt --dump out|2|the dump out/menu.txt is the key script itself: $refused|cmp -s out/menu.txt menu.keys"
    "two outputs in one file not made yet|:|--headless --keys k.txt --record ./r.txt --transcript r.txt|2|--record ./r.txt and --transcript r.txt are one file: each output needs a file of its own|[ ! -e r.txt ]"
    "a missing recording named as the transcript|:|--headless --replay none.rec --transcript sub/../none.rec|2|--replay none.rec and --transcript sub/../none.rec are one file: $refused|[ ! -e none.rec ]"
    "/dev/null as script and transcript|:|--headless --keys /dev/null --transcript /dev/null|0||:"
    "a headless run with nothing to play or show|:|--headless --clock 5|2|--headless needs --keys or --replay to play, or --dump, --record or --transcript to show the run: alone it shows nothing|:"
    "the dump folder a file|touch out|--headless --keys k.txt --dump out|1|cannot write out/screen.txt: Not a directory|[ ! -s out ]"
    "the dump folder missing, with a recording|:|--headless --keys k.txt --dump none --record r.rec|1|cannot write none/screen.txt: No such file or directory|[ ! -e r.rec ]"
    "a script that is not UTF-8|printf 'type 2\\ntype caf\\351\\n' >bad.keys|--headless --keys bad.keys --transcript t.txt|2|bad.keys: line 2: not UTF-8 text|grep -q 'Об Игре' t.txt"
    "/dev/zero as the script|:|--headless --keys /dev/zero|2|/dev/zero: line 1: longer than 4096 bytes|:"
    "/dev/zero as the recording|:|--headless --replay /dev/zero|2|/dev/zero: line 1: not a bulls-cows replay (its first line must be 'bulls-cows replay 1')|:"
    "a line with escape codes|printf 'key \\033]0;title\\007\\033[2J\\n' >esc.keys|--headless --keys esc.keys|2|esc.keys: line 1: unknown key '\\e]0;title\\x07\\e[2J'|:"
    "a command of 3000 characters|echo $long >long.keys|--headless --keys long.keys|2|long.keys: line 1: unknown command '${long:0:40}...'|:"
    "an option with escape codes|:|$'--\\e]0;title\\a'|2|unknown option --\\e]0;title\\x07|:"
    "the keys before a bad line played|printf 'type 1\\ntype 1\\nline Vasya\\nbogus\\n' >b.keys|--headless --keys b.keys --dump .|2|b.keys: line 4: unknown command 'bogus'|grep -q 'Первая цифра' screen.txt"
    "an empty recording|: >e.rec|--headless --replay e.rec|2|e.rec: the file is empty, not a bulls-cows replay|:"
    "a script's dump as the tone log|mkdir out; printf 'type 2\\ndump tones\\n' >d.keys|--headless --keys d.keys --dump out|2|the script's dump tones (out/tones.txt) and the dump out/tones.txt are one file: $own|[ ! -e out/tones.png ]"
    "a script's dump as the last screen|mkdir out; printf 'dump screen.colours\\n' >d.keys|--headless --keys d.keys --dump out|2|the script's dump screen.colours (out/screen.colours.txt) and the dump out/screen.colours.txt are one file: $own|[ ! -e out/screen.colours.png ]"
    "a script's dump as the recording|mkdir out; printf 'type 2\\ndump game\\n' >d.keys|--headless --keys d.keys --dump out --record out/game.txt|2|the script's dump game (out/game.txt) and --record out/game.txt are one file: $own|grep -q '^stop ' out/game.txt"
    "a named pipe among the dumps|mkdir out; mkfifo out/screen.png|--headless --keys k.txt --dump out --record r.rec|1|cannot write out/screen.png: $fifo|[ ! -e out/screen.txt ] && [ ! -e r.rec ]"
    "a named pipe as the recording|mkfifo r.rec|--headless --keys k.txt --record r.rec|1|cannot write r.rec: $fifo|:"
    "a named pipe as the transcript|mkfifo t.txt|--headless --keys k.txt --transcript t.txt|1|cannot write t.txt: $fifo|:"
    "standard input closed for the script|:|--headless --keys - --dump . <&-|1|standard input is closed: --keys - has no script to read|[ ! -e screen.txt ]"
    "standard error closed for the transcript|:|--headless --keys k.txt --dump . --transcript - 2>&-|1||[ ! -e screen.txt ]"
)
n=0
for row in "${cases[@]}"; do
    IFS='|' read -r what setup options expected message check <<<"$row"
    n=$((n + 1))
    mkdir "$work/$n"
    cp "$work/k.txt" "$work/g.rec" "$work/$n/"
    status=0
    (cd "$work/$n" && eval "$setup" && eval "timeout 60 \"\$game\" $options" 2>err) || status=$?
    [ "$status" = "$expected" ] || fail "$what: exits with $status: $(cat "$work/$n/err")"
    first=$(head -n 1 "$work/$n/err")
    [ "$first" = "${message:+bulls-cows: $message}" ] || fail "$what: says '$first'"
    ! grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$work/$n/err" || fail "$what: a control character reached standard error"
    (cd "$work/$n" && eval "$check") || fail "$what: the check '$check' fails afterwards"
done

# The help and the version, on a full disk and on a closed standard output.
for args in --help --version; do
    what=${args#--}
    status=0
    "$game" "$args" >/dev/full 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "$args into /dev/full exits with $status"
    [ "$(cat "$work/err")" = "bulls-cows: cannot write the $what to standard output: No space left on device" ] ||
        fail "$args into /dev/full says '$(cat "$work/err")'"
    status=0
    "$game" "$args" >&- 2>"$work/err" || status=$?
    [ "$status" = 1 ] || fail "$args with standard output closed exits with $status"
    [ "$(cat "$work/err")" = "bulls-cows: cannot write the $what to standard output: Bad file descriptor" ] ||
        fail "$args with standard output closed says '$(cat "$work/err")'"
done

# Standard output and error closed at start: both are /dev/null while the
# game runs (here waiting for the next line of its script), never a file
# or pipe it opens.
mkfifo "$work/fifo"
"$game" --headless --keys - --transcript "$work/t.txt" <"$work/fifo" >&- 2>&- &
game_pid=$!
exec 3>"$work/fifo"
echo 'type 2' >&3
for _ in $(seq 100); do grep -q 'Об Игре' "$work/t.txt" 2>/dev/null && break; sleep 0.1; done
for fd in 1 2; do
    [ "$(readlink "/proc/$game_pid/fd/$fd")" = /dev/null ] || fail "descriptor $fd is $(readlink "/proc/$game_pid/fd/$fd")"
done
exec 3>&-
wait "$game_pid" || fail "the run with closed streams exits with $?"

# A script from a pipe is read as the run takes it: the dump of its first
# lines is written while the pipe is still open, before the rest comes.
mkdir "$work/piped"
{
    printf 'type 2\ndump about\n'
    for _ in $(seq 100); do [ -s "$work/piped/about.txt" ] && break; sleep 0.1; done
    [ -s "$work/piped/about.txt" ] && echo 'type x' || echo 'line dump-came-late'
} | "$game" --headless --keys - --dump "$work/piped" --transcript "$work/piped.txt" ||
    fail "the piped script fails"
! grep -q 'dump-came-late' "$work/piped.txt" || fail "the piped script was read whole before the run"

# An endless script from a pipe runs in bounded memory (read whole it grows
# by hundreds of MB a second). The sanitizer keeps freed memory back for a
# while (256 MB of it): here it keeps 1 MB, so the peak is the game's.
yes 'key esc' | ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=1" "$game" --headless --keys - &
game_pid=$!
sleep 2
peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$game_pid/status")
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
[ "$peak" -lt 100000 ] || fail "an endless script from a pipe takes $peak kB after 2 s"

# ---- on a full disk: a tmpfs of its own, where one can be mounted -------------

namespace=()
if [ "$(id -u)" = 0 ] && unshare --mount true 2>/dev/null; then
    namespace=(unshare --mount)
elif unshare --user --map-root-user --mount true 2>/dev/null; then
    namespace=(unshare --user --map-root-user --mount)
fi
if [ ${#namespace[@]} = 0 ]; then
    echo "no tmpfs can be mounted here: the full-disk cases are skipped"
    echo "ok"
    exit 0
fi
awk 'BEGIN { for (i = 0; i < 2000; i++) print "key esc" }' >"$work/esc.keys"  # a recording of some 24 KB
printf 'dump menu\n' >"$work/menu.keys"
cat >"$work/full.sh" <<'INNER'
set -euo pipefail
game=$1 work=$2 disk=$2/disk
fail() { echo "FAIL: $*" >&2; exit 1; }
# A disk of four pages with `free` of them left.
fresh_disk() {
    umount "$disk" 2>/dev/null || true
    mkdir -p "$disk"
    mount -t tmpfs -o size=16k none "$disk"
    mkdir "$disk/out"
    if [ -n "${2:-}" ]; then eval "$2"; fi
    head -c $(((4 - $1) * 4096)) /dev/zero >"$disk/filler" 2>/dev/null || true
}
# Runs the game; its status in $status, its first line on standard error in $said.
run() {
    status=0
    "$game" "$@" 2>"$work/full.err" || status=$?
    said=$(head -n 1 "$work/full.err")
}
nospace="No space left on device"

fresh_disk 1
run --headless --keys "$work/esc.keys" --record "$disk/game.rec"
[ "$status" = 1 ] || fail "a recording on a full disk exits with $status"
[ "$said" = "bulls-cows: cannot write $disk/game.rec: $nospace" ] || fail "a recording on a full disk says '$said'"
[ ! -e "$disk/game.rec" ] || fail "the recording cut short is left on the disk"

fresh_disk 1 'echo old >"$disk/old.rec"'
run --headless --keys "$work/esc.keys" --record "$disk/old.rec"
[ "$status" = 1 ] && [ -e "$disk/old.rec" ] || fail "a recording that was there before is removed (status $status)"

fresh_disk 1
ln -sfn "$disk/target.rec" "$work/link.rec"
run --headless --keys "$work/esc.keys" --record "$work/link.rec"
[ "$status" = 1 ] && [ -L "$work/link.rec" ] || fail "the link the user made is removed (status $status)"

fresh_disk 0
run --headless --keys "$work/menu.keys" --dump "$disk/out"
[ "$status" = 1 ] || fail "dumps on a full disk exit with $status"
[ "$said" = "bulls-cows: cannot write $disk/out/menu.txt: $nospace" ] || fail "dumps on a full disk say '$said'"
[ -z "$(ls -A "$disk/out")" ] || fail "dumps cut short are left on the disk: $(ls "$disk/out")"

# Room for two of a dump's three files: none of them is left.
fresh_disk 2
run --headless --keys "$work/menu.keys" --dump "$disk/out"
[ "$said" = "bulls-cows: cannot write $disk/out/menu.png: $nospace" ] || fail "a dump with room for two files says '$said'"
[ -z "$(ls -A "$disk/out")" ] || fail "a dump with room for two of its files leaves $(ls "$disk/out")"
umount "$disk"
INNER
"${namespace[@]}" bash "$work/full.sh" "$game" "$work" || fail "on a full disk (above)"
echo "ok"
