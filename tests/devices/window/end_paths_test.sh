#!/usr/bin/env bash
# Every way the game in its window ends, with the game launched from a shell
# in a terminal (a tmux pane) on a virtual X server: the exit status, the
# error report on standard error, no process left behind, no audio device
# held, and the launching terminal exactly as before (its tty modes, the
# pane's modes, text, colours and cursor).
#
#   end_paths_test.sh GAME WINDOW_CHECK END
#     farewell  the exit countdown runs out, the farewell, a key: status 0
#     error     a number beyond the float range at the first digit prompt:
#               the report stays in the window until a key, then status 6
#               and the error report's line on standard error
#     close     the window closed during the countdown: status 0
#     SIGINT (Ctrl+C in the launching terminal), SIGQUIT (Ctrl+\ there),
#     SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
#     SIGXFSZ, SIGPIPE
#               during the countdown: status 128 + the signal
#     SIGSEGV, SIGABRT (and the other crashes: SIGBUS, SIGFPE, SIGILL,
#     SIGSYS, SIGXCPU)
#               a crash during the countdown: death by the signal (the
#               shell then puts back the tty modes it saved before the
#               game by itself; the pane's modes and screen are still the
#               game's to leave alone)
#
# The countdown is where the game sounds, so those ends come while the
# audio device (SDL's disk driver, writing a file) is held. Each run has an
# X server and a tmux server of its own; every wait is bounded and both
# servers and the game are killed on any way out.
set -euo pipefail

game=$1
check=$2
end=$3

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
# shellcheck source=../terminal/lib.sh
source "$(dirname "$0")/../terminal/lib.sh"

make_work bc-window-end
socket="bc-window-end-$end-$$"
audio="$work/audio.raw"
# In the environment of the game alone: whatever still carries it after the
# end is a process the game left behind.
mark="BC_END_PATH_RUN=$work"
# No leak counting under the window (see lib.sh). The sanitizer's own
# handlers for crash signals are off, so that a crash ends the game as it
# ends a build without sanitizers: by the signal.
sanitizer_options="$window_asan_options:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"
trap 'stop_game; stop_tmux; stop_x; remove_work' EXIT

fail() {
    echo "FAIL ($end): $*" >&2
    show_pane
    show_logs "$work"/stderr "$work"/shell-said "$work"/xvfb.log
    exit 1
}

write_tmux_conf

# What the launching terminal looks like: the pane's text with its colours,
# then its cursor and modes (a program may leave any of them changed).
pane_state='cursor #{cursor_x},#{cursor_y} alternate #{alternate_on} cursor-shown #{cursor_flag}'
pane_state+=' insert #{insert_flag} keypad #{keypad_cursor_flag},#{keypad_flag}'
pane_state+=' mouse #{mouse_any_flag},#{mouse_button_flag},#{mouse_standard_flag},#{mouse_sgr_flag},#{mouse_utf8_flag}'
pane_state+=' wrap #{wrap_flag} origin #{origin_flag} scroll #{scroll_region_upper},#{scroll_region_lower}'
pane_state+=' title #{pane_title}'

# The pane: a plain bash with the prompt "$ ", running a script that notes
# the terminal's state, runs the game (its standard error, and what the
# shell says about how it ended, into files) and notes the state again.
# Before each look the script asks the terminal for its cursor position and
# waits for the answer: the terminal has then shown all output before it.
start_game() {
    start_shell
    cat >"$work/run" <<EOF
note_terminal() {
    stty -g >$work/modes.\$1
    printf '\\033[6n' >/dev/tty
    IFS= read -rs -d R -t 5 _ </dev/tty
    { tmux -L $socket capture-pane -p -e -t game; tmux -L $socket display-message -p -t game '$pane_state'; } >$work/screen.\$1
}
# The Ctrl+C of the SIGINT end is echoed by the tty, not the game: as itself
# (which shows nothing), not as "^C".
stty -echoctl
echo SHELL-SCREEN
note_terminal before
{ sh -c 'ulimit -c 0; echo \$\$ >$work/pid; exec env -u WAYLAND_DISPLAY $mark DISPLAY=$DISPLAY SDL_VIDEODRIVER=x11 \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" ASAN_OPTIONS="$sanitizer_options" \
    "$game" --window --scale 1 2>"$work/stderr"'; } 2>$work/shell-said
status=\$?
note_terminal after
echo \$status >$work/status
EOF
    source_in_pane "$work/run"
    await_game_pid
    find_window
}

# The processes that have the disk audio file open.
# (find fails on the processes that end while it looks.)
audio_holders() { { find /proc/[0-9]*/fd -lname "$audio" 2>/dev/null || true; } | cut -d / -f 3 | sort -u; }
game_holds_audio() { [[ $(audio_holders) == "$game_pid" ]]; }

# The main menu, "3", and the countdown sounding; the ends that come during
# it find the audio device held.
start_countdown() {
    start_game
    expect_screen "the main menu" --black-elsewhere "${main_menu[@]}"
    press 3
    expect_screen "the exit countdown" 14 30 15 "Вы Уверены?"
    retry_for 2 game_holds_audio || fail "the game does not hold the audio device during the countdown"
}

# Waits (up to 10 s) for the game's end and the launching shell's notes
# after it; then checks that the game left nothing behind and the terminal
# as it was. Sets $status.
expect_end() {
    retry_for 10 test -s "$work/status" || fail "the game did not end"
    status=$(cat "$work/status")
    [[ -z $(ps -o pid= -p "$game_pid") ]] || fail "the game's process is still there: $(ps -o pid=,stat= -p "$game_pid")"
    game_pid=""
    local left
    left=$(grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d / -f 3 | tr '\n' ' ' || true)
    [[ -z $left ]] || fail "processes of the game are left: $left"
    left=$(pgrep -P "$(tmux_ display-message -p -t game '#{pane_pid}')" | tr '\n' ' ' || true)
    [[ -z $left ]] || fail "the shell has children left: $left"
    left=$(xdotool search --onlyvisible --name . 2>/dev/null | tr '\n' ' ' || true)
    [[ -z $left ]] || fail "windows are left on the display: $left"
    left=$(audio_holders | tr '\n' ' ')
    [[ -z $left ]] || fail "the audio file is still held by: $left"
    cmp -s "$work/modes.before" "$work/modes.after" ||
        fail "the terminal's modes changed: $(cat "$work/modes.before") -> $(cat "$work/modes.after")"
    cmp -s "$work/screen.before" "$work/screen.after" ||
        fail "the terminal is not as before:$(echo; diff "$work/screen.before" "$work/screen.after")"
    grep -qx "SHELL-SCREEN" "$work/screen.after" || fail "the shell's screen is not in the notes"
}

# A clean end says nothing on standard error (beyond the two lines SDL's disk
# audio driver writes when it opens).
expect_quiet_stderr() {
    local said
    said=$(grep -v -e '^CRITICAL: You are using the SDL disk i/o audio driver!$' \
        -e "^CRITICAL:  Writing to file \[$audio\]\.$" "$work/stderr" || true)
    [[ -z $said ]] || fail "standard error holds: $said"
}

end_farewell() {
    start_countdown
    retry_for 8 capture_shows --text-screen --black-elsewhere 1 1 7 "Брумзель.Lumo.1998" ||
        fail "the farewell on the text screen"
    press space
    expect_end
    ((status == 0)) || fail "the farewell ended with status $status"
    expect_quiet_stderr
}

end_error() {
    start_game
    expect_screen "the main menu" --black-elsewhere "${main_menu[@]}"
    press 1 1
    expect_screen "the name prompt" 1 1 11 "С кем"
    xdotool type --delay 20 Vasya
    press Return
    expect_screen "the first digit prompt" 1 40 14 "Первая цифра:"
    xdotool type --delay 20 1e39  # beyond the float range
    press Return
    expect_screen "the error report in the window" 3 1 15 "Error 6  at pgm-ctr: 7 "
    sleep 0.5
    capture_shows 3 1 15 "Error 6  at pgm-ctr: 7 " || fail "the error report did not stay"
    press space
    expect_end
    ((status == 6)) || fail "the error report ended with status $status"
    [[ $(cat "$work/stderr") == "Error 6  at pgm-ctr: 7 " && $(wc -l <"$work/stderr") == 1 ]] ||
        fail "standard error does not hold just the report's line: '$(cat "$work/stderr")'"
}

end_close() {
    start_countdown
    "$check" close "$window"
    expect_end
    ((status == 0)) || fail "closing the window gave status $status"
    expect_quiet_stderr
}

end_signal() {
    local signal=$1
    start_countdown
    # The terminal sends Ctrl+C and Ctrl+\ to its foreground job, the game.
    case $signal in
        INT) tmux_ send-keys -t game C-c ;;
        QUIT) tmux_ send-keys -t game -H 1c ;;
        *) kill "-$signal" "$game_pid" ;;
    esac
    expect_end
    ((status == 128 + $(kill -l "$signal"))) || fail "SIG$signal ended the game with status $status"
    case $signal in
        SEGV | BUS | FPE | ILL | SYS | ABRT | XCPU) ;;
        *) expect_quiet_stderr ;;
    esac
}

start_x
case $end in
    farewell | error | close) "end_$end" ;;
    SIG*) end_signal "${end#SIG}" ;;
    *) fail "no end $end" ;;
esac
echo "PASS ($end)"
