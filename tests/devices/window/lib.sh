# shellcheck shell=bash disable=SC2034,SC2154  # variables shared with the sourcing script
# Pieces of the scripts that run the game in its window on a private virtual
# X server: the server, the game's window, keys and captures. Sourced by the
# window tests and bench/window_idle.sh; they set $work (make_work), $check
# (window_check, for the captures) and $game_pid, and define fail.

# shellcheck source=../../support/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/lib.sh"

# Says why the test failed, shows the logs the script named in fail_logs, and ends it.
fail_logs=()
fail() {
    echo "FAIL: $*" >&2
    show_logs "${fail_logs[@]}"
    exit 1
}

xvfb_pid=""
game_pid=""

# The X, D-Bus and audio libraries SDL loads keep allocations until exit
# (some in libraries SDL has unloaded by then, beyond any suppression), so a
# sanitizer build does not count leaks under the window.
window_asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The main menu as window_check cells reads it: row, column, colour, text.
main_menu=(12 30 15 "1.Начать Игру!" 14 30 15 "  2.Об Игре" 16 30 15 "3.Выход в DOS.")

# Starts an X server on a free display (it names the display on a descriptor)
# and sends SDL there, even where a Wayland desktop runs the script.
# The screen's size: $xvfb_screen, or 1024x768.
start_x() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    retry_for 10 test -s "$work/display" || fail "the X server did not start"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
    export SDL_VIDEODRIVER=x11
}

# Waits for the window of process $game_pid and gives it the keyboard; sets $window.
find_window() {
    window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1) ||
        fail "no window appeared"
    timeout 5 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
}

# For the exit trap: the game (if still running) and the X server.
stop_game() { if [[ -n $game_pid ]]; then kill -KILL "$game_pid" 2>/dev/null || true; fi; }
stop_x() { if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }

press() { xdotool key --clearmodifiers "$@"; }

capture_window() { xwd -silent -id "$window" -out "$work/shot.xwd"; }

# The window shows the given texts (window_check cells: [--text-screen]
# [--black-elsewhere] ROW COL COLOUR TEXT...).
capture_shows() { capture_window && "$check" cells "$work/shot.xwd" "$@"; }

# The window shows the picture $1 (a .png or .xwd) pixel for pixel.
capture_is() { capture_window && "$check" picture "$work/shot.xwd" "$1"; }

# Waits (up to 5 s) until the window shows the given texts; fails with $1 if not.
expect_screen() {
    local what=$1
    shift
    retry_for 5 capture_shows "$@" || fail "$what"
}

# Starts the game in a window (--scale ${window_scale:-1} --mute and the
# options given) and waits for its main menu.
start_at_menu() {
    "$game" --window --scale "${window_scale:-1}" --mute "$@" >"$work/game.log" 2>&1 &
    game_pid=$!
    find_window
    expect_screen "the main menu" 12 30 15 "1.Начать Игру!"
}

# From the main menu to the board: the name Vasya, the digits $digits (1 2 3 4).
menu_to_board() {
    press 1 1
    expect_screen "the name prompt" 1 1 11 "С кем"
    xdotool type --delay 20 "Vasya"
    press Return
    local digit
    for digit in ${digits:-1 2 3 4}; do
        press "$digit" Return
    done
    press space
}

# The same, up to the toss question.
menu_to_toss() {
    menu_to_board
    expect_screen "the toss question" 11 5 11 "Орел или решка? (1-орел/0-решка)"
}

# The game started and played up to the board, or up to the toss question.
play_to_board() {
    start_at_menu "$@"
    menu_to_board
}
play_to_toss() {
    start_at_menu "$@"
    menu_to_toss
}
