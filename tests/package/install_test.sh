#!/bin/sh
# `cmake --install` lays the game out as Debian places games, and what it
# installs works: the program and its --help, --version and usage faults,
# its window module, the desktop entry, the icons and the manual page.
#   install_test.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

# Exactly these files, nothing else (no other libraries, no headers, no
# tools); the window module in the library folder of the configured prefix.
module=$(cd "$prefix" && find . -path '*/bulls-cows/bulls-cows-window.so' | sed 's|^\./||')
case $module in
    lib*/bulls-cows/bulls-cows-window.so) ;;
    *) fail "the window module is at '$module'" ;;
esac
expected="games/bulls-cows
$module
share/applications/bulls-cows.desktop
share/icons/hicolor/128x128/apps/bulls-cows.png
share/icons/hicolor/256x256/apps/bulls-cows.png
share/icons/hicolor/64x64/apps/bulls-cows.png
share/man/man6/bulls-cows.6
share/metainfo/org.example.bulls_cows.metainfo.xml"
found=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
expected=$(echo "$expected" | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "installed files:
$found"
game="$prefix/games/bulls-cows"
[ -x "$game" ] || fail "the program is not executable"

# The program's own texts and statuses.
"$game" --help >"$prefix/help" || fail "--help exits with $?"
head -n 1 "$prefix/help" | grep -q '^usage: bulls-cows ' || fail "--help does not begin with the usage"
version=$("$game" --version) || fail "--version exits with $?"
echo "$version" | grep -Eqx 'bulls-cows [0-9]+\.[0-9]+\.[0-9]+' || fail "--version prints '$version'"
status=0
"$game" --no-such-option >"$prefix/out" 2>"$prefix/err" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exits with $status"
[ ! -s "$prefix/out" ] || fail "an unknown option writes to standard output"
[ "$(head -n 1 "$prefix/err")" = "bulls-cows: unknown option --no-such-option" ] || fail "error line: $(head -n 1 "$prefix/err")"
[ "$(sed -n 2p "$prefix/err")" = "$(head -n 1 "$prefix/help")" ] || fail "the usage does not follow the error"

# The installed program finds its window module: without a display the
# window's own message, not one of a module it cannot load.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --window 2>"$prefix/err" || status=$?
[ "$status" -eq 1 ] || fail "--window without a display exits with $status"
grep -qx 'bulls-cows: no display for the window: .*' "$prefix/err" || fail "--window says: $(cat "$prefix/err")"

# The desktop entry starts the installed program and names the installed icon.
entry="$prefix/share/applications/bulls-cows.desktop"
[ "$(head -n 1 "$entry")" = "[Desktop Entry]" ] || fail "the desktop entry lacks its group"
for key in Type=Application Name= Exec=bulls-cows Icon=bulls-cows Terminal=false Categories=Game; do
    grep -q "^$key" "$entry" || fail "the desktop entry lacks $key"
done

# Each icon is a PNG of its folder's size.
for size in 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/bulls-cows.png"
    signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
    [ "$signature" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
    dimensions=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
    [ "$dimensions" = "$size $size" ] || fail "$icon is $dimensions"
done

# The manual page shows without a warning, carries the program's version,
# the screens' Russian texts, and every option of --help.
page="$prefix/share/man/man6/bulls-cows.6"
MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$prefix/page" 2>"$prefix/warnings" || fail "man -l failed"
[ ! -s "$prefix/warnings" ] || fail "man warns: $(cat "$prefix/warnings")"
head -n 1 "$prefix/page" | grep -q 'BULLS-COWS(6)' || fail "the page is not bulls-cows(6)"
grep -q "$version" "$prefix/page" || fail "the page does not show '$version'"
for text in '1.Начать Игру!' 'Орел или решка? (1-орел/0-решка)' 'Ну,и что же я угадал???' 'Брумзель.Lumo.1998'; do
    grep -qF "$text" "$prefix/page" || fail "the page lacks '$text'"
done
for option in $(grep -o '^ *--[a-z]*' "$prefix/help"); do
    grep -q -- "^ *$option" "$prefix/page" || fail "the page does not describe $option"
done
echo "installed and checked in $prefix"
