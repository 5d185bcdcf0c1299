#!/bin/sh
# Makes the golden replays again from their key scripts, after a change to
# the game that changes what it shows or when it reads keys or the clock:
#   tests/replays/regenerate.sh build/bulls-cows
# For each NAME.keys: NAME.replay (the recording), NAME.transcript.txt and
# NAME.screen.txt (the text of the run and its last screen).
set -eu
game=$(realpath "$1")
cd "$(dirname "$0")"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for keys in *.keys; do
    name=${keys%.keys}
    status=0
    "$game" --headless --keys "$keys" --record "$name.replay" --transcript "$name.transcript.txt" \
        --dump "$out" 2>/dev/null || status=$?
    cp "$out/screen.txt" "$name.screen.txt"
    echo "$name: exit status $status"
done
