#!/bin/sh
# Makes the tests' wine prefix once, before the tests that share it (a
# 64-bit wine alone says it has no 32-bit part: that goes to the log).
#   prefix.sh PREFIX
set -eu
export BC_WINE_PREFIX="$1"
[ -f "$1/system.reg" ] && exit 0
mkdir -p "$1"
"$(dirname "$0")/wine.sh" wineboot --init >"$1.log" 2>&1 || { cat "$1.log"; exit 1; }
WINEPREFIX="$1" "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -w
test -f "$1/system.reg" || { echo "wine made no prefix in $1" >&2; exit 1; }
