#!/usr/bin/env bash
# The Windows program under wine64, beside the native build of the same
# source: what it must do the same, byte for byte, and what only Windows has.
#
#   windows_test.sh PART WINDOWS_BUILD NATIVE_BUILD
# PART: boundary  the program exports nothing, the window module its entry alone
#       replays   every golden recording replayed headless: dumps, transcript
#                 and status the same as the native build's and the golden files
#       refusals  the same files refused with the same lines and statuses; a
#                 Cyrillic file name works; --terminal says there is none,
#                 and the help lists no terminal
#       window    the window through wine on a virtual X server: the main menu
#                 and a board pixel-equal to the headless pictures, a
#                 screenshot, a clean end on closing, the countdown's tones
#       installer the installer run silently, the installed game played
#                 headless, then uninstalled with nothing left
# BC_WINE_PREFIX names the wine prefix (tests/windows/prefix.sh made it).
set -euo pipefail

part=$1
build=$(realpath "$2")
native=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
wine="$here/wine.sh"
exe="$build/bulls-cows.exe"
linux="$native/bulls-cows"

# shellcheck source=../support/lib.sh
source "$source_dir/tests/support/lib.sh"
make_work bc-windows
trap 'remove_work' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The program's exports, as the PE export table lists them.
exports_of() {
    x86_64-w64-mingw32-objdump -p "$1" | awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^\t\[/ { print $NF } on && !/^\t\[/ { on = 0 }'
}

boundary() {
    [[ -z $(exports_of "$exe") ]] || fail "the program exports: $(exports_of "$exe")"
    [[ $(exports_of "$build/bulls-cows-window.dll") == bulls_cows_open_window ]] ||
        fail "the window module exports: $(exports_of "$build/bulls-cows-window.dll")"
}

# run_both NAME ARGS...: the Windows and the native program in folders of
# their own with the same inputs (work/in), their outputs and statuses kept
# in work/NAME.windows and work/NAME.linux.
run_both() {
    local name=$1
    shift
    for side in windows linux; do
        rm -rf "${work:?}/$name.$side"
        cp -r "$work/in" "$work/$name.$side"
        local status=0
        if [[ $side == windows ]]; then
            (cd "$work/$name.$side" && "$wine" "$exe" "$@" >stdout 2>stderr) || status=$?
        else
            (cd "$work/$name.$side" && "$linux" "$@" >stdout 2>stderr) || status=$?
        fi
        echo "$status" >"$work/$name.$side/status"
    done
}

same_as_linux() {
    diff -r "$work/$1.windows" "$work/$1.linux" >"$work/$1.diff" || fail "$1: the Windows run differs:
$(head -n 30 "$work/$1.diff")"
}

replays() {
    mkdir -p "$work/in"
    cp "$source_dir"/tests/replays/*.replay "$work/in/"
    for recording in "$source_dir"/tests/replays/*.replay; do
        local name
        name=$(basename "$recording" .replay)
        mkdir -p "$work/in/out-$name"
        run_both "$name" --headless --replay "$name.replay" --transcript "out-$name/transcript.txt" --dump "out-$name"
        same_as_linux "$name"
        cmp "$work/$name.windows/out-$name/screen.txt" "$source_dir/tests/replays/$name.screen.txt" ||
            fail "$name: the last screen is not the golden one"
        cmp "$work/$name.windows/out-$name/transcript.txt" "$source_dir/tests/replays/$name.transcript.txt" ||
            fail "$name: the transcript is not the golden one"
        rmdir "$work/in/out-$name"
    done
}

refusals() {
    mkdir -p "$work/in/folder"
    printf 'type 1\n' >"$work/in/k.keys"
    printf 'no replay\n' >"$work/in/bad.replay"
    local cases=(
        "two-outputs|--headless --record a.txt --transcript a.txt"
        "over-input|--headless --keys k.keys --record k.keys"
        "over-input-other-name|--headless --keys k.keys --transcript ./folder/../k.keys"
        "missing-keys|--headless --keys missing.keys"
        "folder-keys|--headless --keys folder"
        "bad-replay|--headless --replay bad.replay"
        "missing-dump-folder|--headless --keys k.keys --dump nowhere"
        "bad-option|--headless --scale 2"
    )
    for entry in "${cases[@]}"; do
        local name=${entry%%|*}
        # shellcheck disable=SC2086  # the arguments are words
        run_both "$name" ${entry#*|}
        # The usage after a refused option lists the devices each build has.
        sed -i 's/^usage: bulls-cows \[--window | --terminal | --headless\]/usage: bulls-cows [--window | --headless]/' \
            "$work/$name.linux/stderr"
        same_as_linux "$name"
        [[ $(cat "$work/$name.windows/status") != 0 ]] || fail "$name: not refused"
    done

    # Cyrillic names reach the files as they are written (UTF-8 throughout),
    # and two files that are there already are two files (not one, as
    # st_ino, always 0 on Windows, would have it).
    printf 'type 3\n' >"$work/in/ключи.keys"
    printf 'old\n' >"$work/in/запись.txt"
    run_both cyrillic --headless --keys ключи.keys --record запись.txt --dump .
    same_as_linux cyrillic
    [[ -s $work/cyrillic.windows/запись.txt ]] || fail "no recording under a Cyrillic name"

    # No terminal in this build: one line, status 2.
    local status=0
    "$wine" "$exe" --terminal >"$work/terminal.out" 2>"$work/terminal.err" || status=$?
    [[ $status == 2 ]] || fail "--terminal ended with status $status, not 2"
    [[ $(cat "$work/terminal.err") == "bulls-cows: this build plays in a window or headless (--headless): it has no --terminal" ]] ||
        fail "--terminal said: $(cat "$work/terminal.err")"
    # Nor does its help speak of one; it sends the player to the manual
    # beside the program.
    "$wine" "$exe" --help >"$work/help.out" || fail "--help failed"
    ! grep -q terminal "$work/help.out" || fail "the help speaks of a terminal: $(grep terminal "$work/help.out")"
    grep -q -e '--headless' "$work/help.out" || fail "the help lacks --headless"
    [[ $(tail -n 1 "$work/help.out" | tr -d '\r') == "Keys, screens and file formats: manual.txt, beside bulls-cows.exe" ]] ||
        fail "the help ends: $(tail -n 1 "$work/help.out")"
}

window() {
    check="$native/tests/devices/window/window_check"
    # The program and its libraries in a folder with a Cyrillic name: the
    # module and SDL are found beside the program, whatever its path.
    local folder="$work/Быки и коровы"
    mkdir -p "$folder"
    cp "$exe" "$build"/*.dll "$folder/"
    exe="$folder/bulls-cows.exe"
    game="$work/game"
    # The window tests' own steps, with the Windows program as the game.
    printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$exe" >"$game"
    chmod +x "$game"
    # shellcheck source=../devices/window/lib.sh
    source "$source_dir/tests/devices/window/lib.sh"
    trap 'stop_game; stop_x; remove_work' EXIT
    fail() {
        echo "FAIL: $*" >&2
        show_logs "$work"/game.log
        exit 1
    }
    # Wine shows windows of its own for a moment as a program starts: the
    # game's is the one with its title, once X knows its size.
    game_window() {
        window=$(xdotool search --onlyvisible --pid "$game_pid" --name "Быки и коровы" 2>/dev/null | head -n 1) &&
            [[ -n $window ]] && xdotool getwindowgeometry "$window" >/dev/null 2>&1
    }
    find_window() {
        retry_for 15 game_window || fail "no window appeared"
        timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
    }

    mkdir -p "$work/headless" "$work/shots"
    printf '%s\n' 'dump menu' 'type 1' 'type 1' 'line Vasya' 'line 1' 'line 2' 'line 3' 'line 4' 'type  ' 'wait 1' >"$work/keys"
    "$linux" --headless --keys "$work/keys" --dump "$work/headless" || fail "the headless run"

    start_x
    unset SDL_VIDEODRIVER  # the Windows driver, the only one this SDL has
    cd "$work/shots"
    "$game" --window --scale 1 --mute >"$work/game.log" 2>&1 &
    game_pid=$!
    find_window
    retry_for 10 capture_is "$work/headless/menu.png" || fail "the main menu in the window is not the headless one"
    press ctrl+alt+s
    retry_for 5 compgen -G "bulls-cows-*.png" >/dev/null || fail "Ctrl+Alt+S saved no screenshot"
    "$check" picture "$(compgen -G "bulls-cows-*.png" | head -n 1)" "$work/headless/menu.png" ||
        fail "the screenshot is not the main menu"
    "$check" close "$window"
    local status=0
    timeout 10 tail --pid="$game_pid" -f /dev/null || fail "the game did not end when its window closed"
    wait "$game_pid" || status=$?
    game_pid=""
    [[ $status == 0 ]] || fail "closing the window ended the game with status $status"

    # The exit countdown's eight tones through SDL's disk driver, then the
    # farewell and status 0 on a key.
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$game" --window --scale 1 >"$work/game.log" 2>&1 &
    game_pid=$!
    find_window
    expect_screen "the main menu" "${main_menu[@]}"
    press 3
    expect_screen "the farewell" --text-screen 1 1 7 "Брумзель.Lumo.1998"
    press space
    timeout 10 tail --pid="$game_pid" -f /dev/null || fail "the game did not end at the farewell"
    status=0
    wait "$game_pid" || status=$?
    game_pid=""
    [[ $status == 0 ]] || fail "the farewell ended the game with status $status"
    "$check" tones "$work/audio.raw" 48000 8 "$(awk 'BEGIN { printf "%.6f", 1193180 / 1492 }')" \
        "$(awk 'BEGIN { printf "%.8f", 144 * 2048 / 1193180 }')" || fail "the countdown's tones"

    # Up to the toss question; on a machine kept busy wine may let a typed
    # key go before the window takes it, so a run that never gets there is
    # ended and played once more.
    local try
    for try in 1 2; do
        start_at_menu
        menu_to_board
        retry_for 10 capture_shows 11 5 11 "Орел или решка? (1-орел/0-решка)" && break
        ((try < 2)) || fail "the toss question"
        kill -KILL "$game_pid"
        wait "$game_pid" 2>/dev/null || true
        game_pid=""
    done
    retry_for 10 capture_is "$work/headless/screen.png" || fail "the board in the window is not the headless one"
}

installer() {
    local setup
    setup=$(compgen -G "$build/bulls-cows-*-setup.exe" | head -n 1) || fail "no installer in $build"
    "$wine" "$setup" /S /CurrentUser || fail "the installer failed"
    "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -w
    local installed
    installed=$(find "$BC_WINE_PREFIX/drive_c" -name bulls-cows.exe -path '*/Programs/bulls-cows/*' | head -n 1)
    [[ -n $installed ]] || fail "the installer put no bulls-cows.exe in the prefix"
    local folder
    folder=$(dirname "$installed")
    for file in bulls-cows-window.dll SDL2.dll README.txt manual.txt LICENSE.txt uninstall.exe; do
        [[ -f $folder/$file ]] || fail "the installed folder has no $file"
    done
    find "$BC_WINE_PREFIX/drive_c" -name 'Быки и коровы.lnk' | grep -q . || fail "no Start-menu shortcut"
    printf 'type 3\n' >"$work/three.keys"
    (cd "$work" && "$wine" "$installed" --headless --keys three.keys --dump .) || fail "the installed game did not play"
    [[ -s $work/screen.txt ]] || fail "the installed game wrote no screen"
    # The uninstaller goes on in a copy of itself, after it returns.
    "$wine" "$folder/uninstall.exe" /S /CurrentUser || fail "the uninstaller failed"
    retry_for 15 test ! -e "$folder" || fail "the uninstaller left $(ls -A "$folder")"
    ! find "$BC_WINE_PREFIX/drive_c" -name 'Быки и коровы.lnk' | grep -q . || fail "the shortcut stayed"
}

case $part in
    boundary | replays | refusals | window | installer) "$part" ;;
    *) fail "no part $part" ;;
esac
echo "windows $part: ok"
