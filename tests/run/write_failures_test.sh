#!/usr/bin/env bash
# Every file the program writes is checked through to its close: a failed
# write says `bulls-cows: cannot write FILE: REASON` as the one line on
# standard error and the run exits 1. A recording that cannot be written
# stops the run before the game starts; a pipe nobody reads is a failed
# write too, not a SIGPIPE. Also: a key script from standard input.
#   write_failures_test.sh GAME
set -euo pipefail
game=$(realpath "$1")

export LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/bc-writes.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -w /dev/full ] || { echo "no /dev/full here: skipped"; exit 0; }

printf 'type 2\n' >"$work/about.keys"               # the about page, then the script runs out
printf 'type 2\ndump about\ntype x\n' >"$work/dump.keys"

# what | set-up (in a fresh folder) | options | the message after "cannot write "
cases=(
    "screen.txt is a folder|mkdir -p out/screen.txt|--keys about.keys --dump out|out/screen.txt: Is a directory"
    "screen.colours.txt on a full disk|mkdir out; ln -s /dev/full out/screen.colours.txt|--keys about.keys --dump out|out/screen.colours.txt: No space left on device"
    "screen.png on a full disk|mkdir out; ln -s /dev/full out/screen.png|--keys about.keys --dump out|out/screen.png: No space left on device"
    "the dump folder missing|:|--keys about.keys --dump none|none/screen.txt: No such file or directory"
    "the tone log on a full disk|mkdir out; ln -s /dev/full out/tones.txt|--keys about.keys --dump out|out/tones.txt: No space left on device"
    "a script's dump on a full disk|mkdir out; ln -s /dev/full out/about.png|--keys dump.keys --dump out|out/about.png: No space left on device"
    "the transcript on a full disk|:|--keys about.keys --transcript /dev/full|/dev/full: No space left on device"
    "the transcript a folder|mkdir t|--keys about.keys --transcript t|t: Is a directory"
    "the recording on a full disk|mkdir out|--keys about.keys --record /dev/full --dump out|/dev/full: No space left on device"
    "the recording in a missing folder|mkdir out|--keys about.keys --record none/game.rec --dump out|none/game.rec: No such file or directory"
)
n=0
for row in "${cases[@]}"; do
    IFS='|' read -r what setup options message <<<"$row"
    n=$((n + 1))
    mkdir "$work/$n"
    cp "$work"/*.keys "$work/$n/"
    status=0
    # shellcheck disable=SC2086 # the options are words
    (cd "$work/$n" && eval "$setup" && "$game" --headless $options 2>err) || status=$?
    [ "$status" = 1 ] || fail "$what: exits with $status: $(cat "$work/$n/err")"
    [ "$(cat "$work/$n/err")" = "bulls-cows: cannot write $message" ] || fail "$what: says '$(cat "$work/$n/err")'"
done

# A recording that cannot be written is found before the game: nothing was played.
for n in 9 10; do [ ! -e "$work/$n/out/screen.txt" ] || fail "case $n: the game was played before the recording failed"; done

# The transcript on standard error, which is a full disk: nothing to say it on, but the status.
status=0
"$game" --headless --keys "$work/about.keys" --transcript - 2>/dev/full || status=$?
[ "$status" = 1 ] || fail "a transcript on a full standard error exits with $status"

# The transcript on standard error, a pipe whose reader is gone by the
# time the script's second line comes: status 1, not death by SIGPIPE.
statuses=$({ printf 'type 2\n'; sleep 1; printf 'type x\ntype 2\n'; } |
    "$game" --headless --keys - --transcript - 2>&1 | head -n 1 >/dev/null; echo "${PIPESTATUS[1]}")
[ "$statuses" = 1 ] || fail "a transcript into a closed pipe exits with $statuses"

# The key script from standard input.
mkdir "$work/stdin"
printf 'type 2\n' | "$game" --headless --keys - --dump "$work/stdin" 2>"$work/err" ||
    fail "--keys - fails: $(cat "$work/err")"
grep -q 'Об Игре\.' "$work/stdin/screen.txt" || fail "--keys - did not type the script's keys"
echo "ok"
