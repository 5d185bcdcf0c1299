#!/usr/bin/env bash
# The window through SDL's Wayland driver on a real Wayland compositor:
# Weston (its kiosk shell, drawing with pixman), shown on a virtual X server
# through Weston's X11 backend. The game opens its window there, shows the
# main menu (Weston's own screenshot, checked pixel for pixel against the
# headless device's menu, centred on the output as the kiosk shell places
# it), takes a key (the about page, checked the same way) and ends cleanly
# on SIGTERM; with the compositor killed under it, it ends as with its X
# server gone (one line, status 1), and its recording replays to the same end.
#
#   wayland_test.sh GAME WINDOW_CHECK
#
# Weston's headless backend has no seat, and SDL 2.26's Wayland driver
# crashes on a compositor without one; the X11 backend gives Weston the X
# server's keyboard and pointer.
set -euo pipefail

game=$1
check=$2

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

export ASAN_OPTIONS=$window_asan_options
make_work bc-wayland
weston_pid=""
trap 'stop_game; [[ -z $weston_pid ]] || kill "$weston_pid" 2>/dev/null; stop_x; remove_work' EXIT

fail_logs=("$work"/game.log "$work"/weston.log "$work"/xvfb.log)

# Weston on the X server, with a socket of its own in a runtime folder of
# the test's; --debug lets a client (weston-screenshooter) take screenshots.
start_weston() {
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    WAYLAND_DISPLAY=bc-wayland
    weston --backend=x11-backend.so --use-pixman --shell=kiosk-shell.so --socket="$WAYLAND_DISPLAY" \
        --width=1024 --height=768 --no-config --debug --idle-time=0 >"$work/weston.log" 2>&1 &
    weston_pid=$!
    retry_for 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "Weston did not start"
    # Its pointer out of the way of the picture.
    xdotool mousemove 1 1
}

# Starts the game in the compositor (no X display for it: SDL's Wayland driver).
start_game() {
    mkdir -p "$work/run"
    (cd "$work/run" && exec env -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$game" --window --scale 1 "$@" >"$work/game.log" 2>&1) &
    game_pid=$!
}

# Weston's screenshot of its whole output shows the picture $1 centred.
output_shows() {
    rm -rf "$work/shots"
    mkdir -p "$work/shots"
    (cd "$work/shots" && WAYLAND_DISPLAY=$WAYLAND_DISPLAY weston-screenshooter >/dev/null 2>&1) || return 1
    "$check" centred "$work"/shots/wayland-screenshot-*.png "$1"
}

# Waits (up to 5 s) for the game to end; sets $status.
expect_end() {
    retry_for 5 eval '! kill -0 "$game_pid" 2>/dev/null' || fail "the game did not end"
    status=0
    wait "$game_pid" || status=$?
    game_pid=""
}

# A clean end says nothing on standard error beyond what SDL's disk audio
# driver and libdecor (no decoration plugins installed) say.
expect_quiet_log() {
    local said
    said=$(grep -v -e '^CRITICAL: ' -e '^Couldn.t open plugin directory' -e '^No plugins found' "$work/game.log" || true)
    [[ -z $said ]] || fail "the game said: $said"
}

mkdir -p "$work/headless"
: >"$work/keys"
"$game" --headless --keys "$work/keys" --dump "$work/headless" || fail "the headless main menu"
printf 'type 2\n' >"$work/keys"
rm -rf "$work/about" && mkdir -p "$work/about"
"$game" --headless --keys "$work/keys" --dump "$work/about" || fail "the headless about page"

start_x
start_weston
start_game
retry_for 10 output_shows "$work/headless/screen.png" || fail "the main menu is not shown in Weston"
WAYLAND_DISPLAY=$WAYLAND_DISPLAY xdotool key 2
retry_for 5 output_shows "$work/about/screen.png" || fail "the about page is not shown after the key 2"
# A quit signal wakes SDL's wait at once (the window's own thread watches for
# it): without that the game would see it at SDL's next timeout, a second on.
# The bound leaves room for the end itself on a loaded machine (the sanitizer
# build checks for leaks as it exits).
signalled=${EPOCHREALTIME/./}
kill -TERM "$game_pid"
tries=500
while kill -0 "$game_pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.002; done
took=$(((${EPOCHREALTIME/./} - signalled) / 1000))
((took <= 250)) || fail "the game still ran $took ms after SIGTERM"
expect_end
((status == 128 + 15)) || fail "SIGTERM gave status $status"
expect_quiet_log

# The compositor gone: the run ends as with its X server gone (one line,
# status 1), and its recording replays to the same end.
start_game --record "$work/gone.rec"
retry_for 10 output_shows "$work/headless/screen.png" || fail "the main menu is not shown in Weston again"
kill -KILL "$weston_pid"
weston_pid=""
expect_end
((status == 1)) || fail "the compositor gone gave status $status"
said=$(grep -v -e '^CRITICAL: ' -e '^Couldn.t open plugin directory' -e '^No plugins found' "$work/game.log" || true)
[[ $said == "bulls-cows: the connection to the Wayland compositor was lost" ]] || fail "the game said: $said"
tail -n 1 "$work/gone.rec" | grep -qx 'stop [0-9]* [a-z]* 1' ||
    fail "the compositor gone: the recording ends '$(tail -n 1 "$work/gone.rec")'"
replayed=0
"$game" --headless --replay "$work/gone.rec" 2>"$work/replay.err" || replayed=$?
((replayed == 1)) && [[ ! -s $work/replay.err ]] ||
    fail "the recording replays with $replayed: $(cat "$work/replay.err")"
echo "wayland window test: ok"
