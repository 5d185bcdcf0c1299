#!/usr/bin/env bash
# Plays the game with --terminal in a real terminal emulator (tmux, a pane
# of 80 x 30 running a plain bash): keys go in with send-keys, the pane's
# text and colours come out with capture-pane.
#
#   terminal_test.sh GAME SCENARIO
#     menu      the main menu's texts at their lines and columns, the about
#               page in its colours, the main menu again; in the game's own
#               colours as the 256-colour palette's fixed entries
#     menu-truecolor, menu-theme, menu-16
#               the same in 24-bit colour (COLORTERM=truecolor), and in the
#               theme's 16 colours (--colours terminal; a 16-colour TERM)
#     farewell  the countdown, the farewell at (1, 1), then after a key the
#               shell's screen with the farewell line left on it, and the
#               terminal's modes back
#     resize    the size notice in a small terminal, the game's state kept
#               and drawn whole again once it is large enough, no centring;
#               the game held still behind it (a countdown does not run
#               out), and keys typed meanwhile reach it once it shows again
#     flow-control
#               Ctrl+S, Ctrl+Q and a paste of random bytes are keys the game
#               ignores: its screen goes on changing (no output stopped by
#               the terminal's flow control), and the modes come back
#     resize-flood
#               a flood of SIGWINCH at an unchanged size redraws nothing and
#               lets a waiting key through at once; a change of size in it
#               is drawn
#     board     the board's boxes as box-drawing characters, with its texts
#     error     the error report: the shell's screen back, its line on
#               standard error, the status its code
#     stderr    what is written to standard error during the game stays off
#               its screen and shows after it; elsewhere it is left alone
#     broken-pipe
#               the transcript sent into a pipe whose reader has gone: the
#               failed writes do not end the game (no SIGPIPE death); the
#               run's status says the transcript was not written
#     bell, bell-no-audio, bell-mute
#               the countdown's 8 tones ring the terminal bell 8 times over
#               SSH and without an audio device; not at all with --mute
#     english   --english: the English of each screen on the lines below
#               what the screen draws (the 25th, the board's 29th) in the
#               colours of its texts; what the game waits on first when it
#               does not fit, every line of both instruction pages reached
#               with Shift+Down at 80 x 26, 28 and 30, whole at 80 x 40, the
#               board never covered, and a note in the title at 80 x 25 and 28
#     english-error
#               the error report's English left on the shell's screen
#     stalled-sink-key, stalled-sink-TERM, stalled-sink-HUP
#               tones into a sound device that stops taking them in the
#               middle of a tone (SDL's disk driver into a pipe whose reader
#               stops at the first sound): the countdown keeps its time, the
#               device is given up with one line and the bell rings instead,
#               the farewell waits without waking, and a key there or a quit
#               signal ends the program within 0.5 s
#     signal-NAME
#               the shell's screen and the terminal's modes back after each
#               signal that ends the program (Ctrl+C for INT, Ctrl+\ for
#               QUIT), and the signal's own status
#
# Each run has a tmux server of its own; every wait is bounded and the
# server is killed on any way out.
set -euo pipefail

game=$1
scenario=$2

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

make_work bc-terminal
# A sanitizer build reports into a file, so that the shell's screen can be
# checked; its own handlers of crash signals are off, so that a crash ends
# the game as it ends a build without sanitizers: by the signal.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$work/sanitizer"
ASAN_OPTIONS+=":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"
# No leak check at exit: a game whose terminal is taken away as it exits
# (the tmux server killed at the end of a scenario) can leave LeakSanitizer's
# stop-the-world spinning for ever. The unit tests check for leaks.
ASAN_OPTIONS+=":detect_leaks=0"
socket="bc-terminal-$scenario-$$"
# The stalled-sink scenarios' stopped reader too, on any way out.
trap 'stop_tmux; stop_reader; remove_work' EXIT

fail() {
    echo "FAIL ($scenario): $*" >&2
    show_pane
    exit 1
}

write_tmux_conf

# Runs the game from the shell (as $game_command when set, in the
# environment $game_env), noting the terminal's modes before and after, its
# process id and its exit status. The pane's TERM is tmux-256color; neither
# 24-bit colour nor an SSH session is claimed unless $game_env says so.
start_game() {
    start_shell
    cat >"$work/run" <<EOF
stty -g >$work/modes.before
echo SHELL-SCREEN
unset COLORTERM SSH_CONNECTION SSH_TTY
sh -c 'echo \$\$ >$work/pid; exec env ${game_env:-} ${game_command:-$game --terminal --mute}'
echo status=\$?
stty -g >$work/modes.after
EOF
    source_in_pane "$work/run"
    await_game_pid
}

press() { tmux_ send-keys -t game "$@"; }

# At the name prompt: the name Vasya and the digits 1 2 3 4, each a line.
register_vasya() {
    local line
    for line in Vasya 1 2 3 4; do
        tmux_ send-keys -t game -l "$line"
        press Enter
    done
}

# The text of $3 characters at line $1, column $2.
text_at() {
    local line
    line=$(pane_line "$1")
    printf '%s' "${line:$(($2 - 1)):$3}"
}

shows_at() { [[ $(text_at "$1" "$2" "${#3}") == "$3" ]]; }

# Each argument triple is line, column, text; waits (up to 5 s) until the
# pane shows them all.
expect_texts() {
    local what=$1
    shift
    all_shown() {
        while (($# >= 3)); do
            shows_at "$1" "$2" "$3" || return 1
            shift 3
        done
    }
    retry_for 5 all_shown "$@" || fail "$what"
}

# Fails unless every line of the pane except those named is blank.
expect_blank_except() {
    local what=$1
    shift
    local n=0 line
    while IFS= read -r line; do
        n=$((n + 1))
        [[ " $* " == *" $n "* ]] && continue
        [[ -z ${line// /} ]] || fail "$what: line $n holds '$line'"
    done < <(capture)
    ((n == 30)) || fail "$what: the pane has $n lines"
}

# The terminal colours (foreground/background: a palette number, R,G,B for
# 24-bit colour, "d" for the default) of the character at line $1, column
# $2, read from the escape sequences that capture-pane -e writes: each
# changes what the cells after it show, also on the lines after it.
colours_at() {
    local fg=d bg=d n=0 raw col i params code k
    local -a codes
    while IFS= read -r raw; do
        n=$((n + 1))
        col=0 i=0
        while ((i < ${#raw})); do
            if [[ ${raw:i:1} == $'\e' && ${raw:i+1:1} == '[' ]]; then
                params=${raw:i+2}
                params=${params%%m*}
                i=$((i + 3 + ${#params}))
                IFS=';' read -ra codes <<<"${params:-0}"
                k=0
                while ((k < ${#codes[@]})); do
                    code=${codes[k]:-0}
                    case $code in
                        0) fg=d bg=d ;;
                        3[0-7]) fg=$((code - 30)) ;;
                        39) fg=d ;;
                        4[0-7]) bg=$((code - 40)) ;;
                        49) bg=d ;;
                        9[0-7]) fg=$((code - 90 + 8)) ;;
                        10[0-7]) bg=$((code - 100 + 8)) ;;
                        38 | 48)
                            local value=
                            if [[ ${codes[k + 1]:-} == 5 ]]; then
                                value=${codes[k + 2]}
                                k=$((k + 2))
                            elif [[ ${codes[k + 1]:-} == 2 ]]; then
                                value=${codes[k + 2]},${codes[k + 3]},${codes[k + 4]}
                                k=$((k + 4))
                            fi
                            if [[ $code == 38 ]]; then fg=$value; else bg=$value; fi
                            ;;
                    esac
                    k=$((k + 1))
                done
                continue
            fi
            col=$((col + 1))
            if ((n == $1 && col == $2)); then
                echo "$fg/$bg"
                return
            fi
            i=$((i + 1))
        done
    done < <(tmux_ capture-pane -p -e -t game)
    echo "none"
}

# Fails unless the $4 characters from line $1, column $2 have colours $3
# (the terminal's foreground/background, e.g. 87/16); blanks show in any
# foreground.
expect_colours() {
    local line=$1 col=$2 want=$3 length=$4 what=$5
    # The first cell off, or none: looked at again until the screen settles,
    # as expect_texts does (a redraw may be under way).
    first_cell_off() {
        local c
        for ((c = col; c < col + length; c++)); do
            [[ $(text_at "$line" "$c" 1) == " " ]] && continue
            [[ $(colours_at "$line" "$c") == "$want" ]] || { echo "$c"; return 1; }
        done
    }
    local off
    retry_for 5 first_cell_off >/dev/null && return 0
    off=$(first_cell_off)
    fail "$what: line $line, column $off has colours $(colours_at "$line" "$off"), not $want"
}

# Waits (up to 10 s) until the game has ended and the shell has its screen
# back, without the game's texts (unless $2 says where they are:
# texts-on-stderr, farewell-left); sets $status.
expect_shell_back() {
    local what=$1
    retry_for 10 grep -q . "$work/modes.after" || fail "$what: the game did not end"
    kill -0 "$game_pid" 2>/dev/null && fail "$what: the game's process is still there"
    [[ $(tmux_ display-message -p -t game '#{alternate_on}') == 0 ]] || fail "$what: still on the alternate screen"
    cmp -s "$work/modes.before" "$work/modes.after" ||
        fail "$what: the terminal's modes changed: $(cat "$work/modes.before") -> $(cat "$work/modes.after")"
    pane_line_is 1 "\$ . $work/run" || fail "$what: the shell's command line is gone"
    pane_line_is 2 "SHELL-SCREEN" || fail "$what: the shell's screen was not restored"
    status=$(capture | sed -n 's/^status=//p' | head -n 1)
    [[ -n $status ]] || fail "$what: no exit status shown"
    case ${2:-} in
        texts-on-stderr) ;;
        farewell-left)
            pane_line_is 3 "Брумзель.Lumo.1998" || fail "$what: the farewell line is not left under the shell's screen"
            pane_line_is 4 "status=" || fail "$what: the shell's prompt does not follow the farewell line"
            capture | grep -q "Начать\|Об Игре" && fail "$what: the game's texts are still on the screen"
            ;;
        *) capture | grep -q "Начать\|Об Игре\|Брумзель" && fail "$what: the game's texts are still on the screen" ;;
    esac
    return 0
}

main_menu=(12 30 "1.Начать Игру!" 14 30 "  2.Об Игре" 16 30 "3.Выход в DOS.")

expect_main_menu() {
    expect_texts "$1" "${main_menu[@]}"
    expect_blank_except "$1" 12 14 16
}

# The colours (foreground/background) that show console colours 15 (the
# main menu), 11 (the about heading) and 3 (the credits) on 0, by colour mode.
declare -A colours_of=(
    [menu:15]=231/16 [menu:11]=87/16 [menu:3]=37/16
    [menu-truecolor:15]="255,255,255/1,1,1" [menu-truecolor:11]="85,255,255/1,1,1" [menu-truecolor:3]="0,170,170/1,1,1"
    [menu-theme:15]=15/0 [menu-theme:11]=14/0 [menu-theme:3]=6/0
    [menu-16:15]=15/0 [menu-16:11]=14/0 [menu-16:3]=6/0
)

# $1: menu (the 256-colour cube), menu-truecolor, menu-theme, menu-16.
scenario_menu() {
    local mode=$1
    case $mode in
        menu-truecolor) game_env="COLORTERM=truecolor" ;;
        menu-theme) game_command="$game --terminal --mute --colours terminal" ;;
        menu-16) game_env="TERM=xterm-16color" ;;
    esac
    start_game
    expect_main_menu "the main menu"
    expect_colours 12 30 "${colours_of[$mode:15]}" 14 "the main menu in colour 15"
    press F1 Left 4
    press 2
    expect_texts "the about page" 10 34 " Об Игре." 12 25 "Эту игру написал  Кваксыч из" 20 25 "    и их верному КОМПУ!!"
    expect_colours 10 35 "${colours_of[$mode:11]}" 8 "the about page's heading in console colour 11 (bright cyan)"
    expect_colours 12 25 "${colours_of[$mode:3]}" 28 "the credits in console colour 3 (cyan)"
    press Escape
    expect_main_menu "the main menu after the about page"
    expect_colours 14 32 "${colours_of[$mode:15]}" 9 "the main menu in colour 15 again"
}

# From the main menu to the farewell through the exit countdown; $1 ends
# the failure's message when the farewell does not come.
count_down_to_farewell() {
    expect_main_menu "the main menu"
    press 3
    expect_texts "the exit countdown" 14 30 "Вы Уверены?"
    retry_for 8 shows_at 1 1 "Брумзель.Lumo.1998" || fail "no farewell after the countdown${1-}"
}

scenario_farewell() {
    start_game
    count_down_to_farewell
    expect_blank_except "the farewell alone on the text screen" 1
    expect_colours 1 1 248/16 18 "the farewell in colours 7 on 0"
    press Space
    expect_shell_back "after the farewell" farewell-left
    [[ $status == 0 ]] || fail "the farewell ended with status $status"
}

scenario_resize() {
    start_game
    expect_main_menu "the main menu"
    press 2
    expect_texts "the about page" 10 34 " Об Игре."
    tmux_ resize-window -t game -x 60 -y 20
    expect_texts "the size notice" 1 1 "bulls-cows needs a terminal" 2 1 "of at least 80 x 25." \
        3 1 "This one is 60 x 20:" 4 1 "20 columns and 5 lines short. Make it" 5 1 "larger (resize -s 25 80,"
    # The usual 80 x 24: the one line it lacks, and how to get it.
    tmux_ resize-window -t game -x 80 -y 24
    expect_texts "the size notice at 80 x 24" 3 1 "This one is 80 x 24:" 4 1 "1 line short. Make it"
    tmux_ resize-window -t game -x 80 -y 25
    expect_texts "the about page again, drawn whole" 10 34 " Об Игре." 12 25 "Эту игру написал  Кваксыч из" \
        20 25 "    и их верному КОМПУ!!"
    tmux_ resize-window -t game -x 100 -y 40
    expect_texts "the about page where it was, in a larger terminal" 10 34 " Об Игре." 20 25 "    и их верному КОМПУ!!"
    expect_colours 10 35 87/16 8 "the heading's colour after the resizes"
    # A key typed behind the notice waits, and reaches the game once it shows.
    tmux_ resize-window -t game -x 60 -y 20
    expect_texts "the size notice again" 3 1 "This one is 60 x 20:"
    press x
    tmux_ resize-window -t game -x 80 -y 25
    expect_texts "the main menu after the key typed behind the notice" "${main_menu[@]}"
    # The countdown broken off by a key typed behind the notice: the main
    # menu again, not the farewell.
    press 3
    expect_texts "the exit countdown" 14 30 "Вы Уверены?"
    tmux_ resize-window -t game -x 60 -y 20
    expect_texts "the size notice during the countdown" 3 1 "This one is 60 x 20:"
    press Space
    sleep 3.5  # longer than the whole countdown (8 numbers of 0.4 s)
    tmux_ resize-window -t game -x 80 -y 25
    expect_texts "the main menu after the countdown was broken off" "${main_menu[@]}"
    kill -0 "$game_pid" || fail "the countdown ended the game"
    # A key typed behind the notice is not the game's until the notice goes:
    # the main menu's "3" typed there starts no countdown that could run out
    # (7 .. 0 in under 3 s) behind it; the countdown begins once it shows.
    tmux_ resize-window -t game -x 60 -y 20
    expect_texts "the size notice at the main menu" 3 1 "This one is 60 x 20:"
    press 3
    sleep 3.5
    expect_texts "the size notice, 3.5 s after the key" 3 1 "This one is 60 x 20:"
    tmux_ resize-window -t game -x 80 -y 25
    expect_texts "the exit countdown begun once the notice went" 14 30 "Вы Уверены?"
}

scenario_flow-control() {
    start_game
    expect_main_menu "the main menu"
    press C-s
    press 2
    expect_texts "the about page after Ctrl+S" 10 34 " Об Игре."
    press C-q
    press Space
    expect_main_menu "the main menu after Ctrl+Q"
    # Random bytes as a paste brings them, Ctrl+S last; none that the
    # terminal turns into a signal (Ctrl+C, Ctrl+Z, Ctrl+\) nor a key of
    # the main menu.
    local bytes
    bytes=$(head -c 300 /dev/urandom | od -An -tx1 -v | tr -s ' \n' '\n' | grep -vxE '03|1a|1c|3[123]|' | tr '\n' ' ')
    # shellcheck disable=SC2086  # one argument a byte
    tmux_ send-keys -t game -H $bytes 13
    press 2
    expect_texts "the about page after the pasted bytes (${bytes}13, then 2)" 10 34 " Об Игре."
    kill -TERM "$game_pid"
    expect_shell_back "after SIGTERM"
}

# Bytes the game has written so far (its writes to its own wake-up pipe included).
bytes_written() { sed -n 's/^wchar: //p' "/proc/$game_pid/io"; }

scenario_resize-flood() {
    start_game
    expect_main_menu "the main menu"
    press 2
    expect_texts "the about page" 10 34 " Об Игре."
    local before after signals=3000 i
    before=$(bytes_written)
    for ((i = 0; i < signals; i++)); do kill -WINCH "$game_pid"; done
    after=$(bytes_written)
    # One byte a signal at most wakes the game; a redraw of the about page
    # alone would be several hundred.
    ((after - before <= signals)) || fail "a flood of $signals SIGWINCH at one size made the game write $((after - before)) bytes"
    # A key typed during a flood is taken at once.
    (while kill -WINCH "$game_pid" 2>/dev/null; do :; done) &
    local flood=$!
    press Space
    retry_for 2 all_menu_texts || { kill "$flood"; fail "the key typed during the flood was not taken"; }
    # A change of size during the flood is drawn.
    tmux_ resize-window -t game -x 100 -y 40
    press 2
    retry_for 2 shows_at 20 25 "    и их верному КОМПУ!!" || { kill "$flood"; fail "the about page not drawn during the flood"; }
    kill "$flood"
    wait "$flood" 2>/dev/null || true
    kill -TERM "$game_pid"
    expect_shell_back "after SIGTERM"
}

all_menu_texts() { shows_at 12 30 "1.Начать Игру!" && shows_at 16 30 "3.Выход в DOS."; }

scenario_board() {
    start_game
    expect_main_menu "the main menu"
    press 1
    press 1  # 9 turns
    expect_texts "the name prompt" 1 1 "С кем же я сегодня играю?"
    typing_cell_white() { [[ $(colours_at 1 49) == 231/231 ]]; }
    retry_for 5 typing_cell_white || fail "the typing cell after the prompt and its blank is $(colours_at 1 49), not white (231/231)"
    register_vasya
    expect_texts "the number taken" 2 1 "Ваше число: 1  2  3  4"
    press Space
    local h=─ top bottom
    top="┌$(printf "$h%.0s" {1..38})┬$(printf "$h%.0s" {1..39})┐"
    expect_texts "the header box" 1 1 "$top"
    expect_texts "the board's texts" 2 9 "К о м п ь ю т е р" 2 43 "Vasya" 5 9 "Мое число:? ? ? ?" \
        5 43 "Ваше число: 1  2  3  4" 8 30 "Информационный экран:" 11 5 "Орел или решка? (1-орел/0-решка)"
    expect_texts "the boxes' sides and dividers" 2 1 "│" 2 40 "│" 2 80 "│" 3 40 "│" 5 1 "│" 5 40 "│" 5 80 "│" \
        11 1 "│" 11 80 "│" 20 1 "│" 20 40 "│" 20 80 "│" 27 1 "│" 27 40 "│" 27 80 "│"
    expect_texts "where the header and number boxes meet" 4 1 "├$(printf "$h%.0s" {1..38})┼" 4 79 "─┤"
    bottom="└$(printf "$h%.0s" {1..38})┴$(printf "$h%.0s" {1..39})┘"
    expect_texts "the number box's bottom" 7 1 "$bottom"
    expect_texts "the information box" 10 1 "┌$(printf "$h%.0s" {1..78})┐" 13 1 "├$(printf "$h%.0s" {1..38})┬" 13 80 "┤"
    expect_texts "the list box's bottom in line 29" 29 1 "$bottom"
    expect_colours 1 1 231/16 80 "the boxes in colour 15"
    expect_colours 2 9 87/16 17 "the board's texts in colour 11"
    expect_blank_except "nothing beside the board" 1 2 3 4 5 6 7 8 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29
}

scenario_error() {
    start_game
    expect_main_menu "the main menu"
    press 1
    press 1
    tmux_ send-keys -t game -l "Vasya"
    press Enter
    tmux_ send-keys -t game -l "1E39"  # beyond the range of the number fields
    press Enter
    expect_shell_back "after the error report"
    [[ $status == 6 ]] || fail "the error report ended with status $status"
    capture | grep -q "^Error 6  at pgm-ctr: [0-9][0-9]* *$" || fail "the error report's line is not on standard error"
}

scenario_stderr() {
    # The transcript sent to standard error, which is the game's terminal:
    # it stays off the game's screen and shows once the terminal is back.
    game_command="$game --terminal --mute --transcript -"
    start_game
    expect_main_menu "the main menu with the transcript on standard error"
    press 2
    expect_texts "the about page" 10 34 " Об Игре."
    expect_blank_except "the about page alone on the screen" 10 12 13 14 15 16 17 18 19 20
    press Space
    expect_main_menu "the main menu again"
    kill -TERM "$game_pid"
    expect_shell_back "after SIGTERM" texts-on-stderr
    capture | sed -n '3,$p' | grep -q "Об Игре\." || fail "the transcript is not shown after the game"

    # Sent elsewhere, standard error is written as the game goes.
    rm -f "$work/pid" "$work/modes.after"
    tmux_ kill-server
    socket="$socket-file"  # a fresh server: the old one may still be shutting down
    game_command="$game --terminal --mute --transcript - 2>$work/transcript"
    start_game
    expect_main_menu "the main menu with the transcript in a file"
    press 2
    expect_texts "the about page" 10 34 " Об Игре."
    retry_for 5 grep -q "Об Игре\." "$work/transcript" || fail "the transcript is not written during the game"
    kill -TERM "$game_pid"
    expect_shell_back "after SIGTERM"
}

scenario_broken-pipe() {
    # A reader that opens the pipe and leaves at once.
    mkfifo "$work/pipe"
    (: <"$work/pipe") &
    game_command="$game --terminal --mute --transcript - 2>$work/pipe"
    start_game
    expect_main_menu "the main menu"
    press 2  # the about page's texts go to the transcript
    expect_texts "the about page" 10 34 " Об Игре."
    press Space
    expect_main_menu "the main menu after the about page"
    kill -TERM "$game_pid"
    expect_shell_back "after SIGTERM"
    # The game played on to the signal; the transcript it could not write
    # makes the run a failure (its message had only the broken pipe to go to).
    [[ $status == 1 ]] || fail "the game ended with status $status, not 1 for the unwritten transcript"
}

# The bells the game rings, counted by a tmux hook from now on.
count_bells_from_now() { tmux_ set-hook -g alert-bell "run-shell 'echo bell >>$work/bells'"; }
count_bells() { if [[ -f $work/bells ]]; then wc -l <"$work/bells"; else echo 0; fi; }
# For retry_for, which must count again at each try.
bells_at_least() { (($(count_bells) >= $1)); }

# $1: bell (an SSH session), bell-no-audio (no audio device opens),
# bell-mute (an SSH session and --mute). Over SSH a sound device is there
# (SDL's disk driver, writing to a file), which the game must leave alone.
scenario_bell() {
    local device="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/sound"
    case $1 in
        bell) game_env="SSH_CONNECTION=10.0.0.1 $device" ;;
        bell-no-audio) game_env="SDL_AUDIODRIVER=none-such" game_command="$game --terminal" ;;
        bell-mute) game_env="SSH_TTY=/dev/pts/9 $device" ;;
    esac
    [[ $1 == bell ]] && game_command="$game --terminal"
    start_game
    count_bells_from_now
    count_down_to_farewell
    local want=8
    [[ $1 == bell-mute ]] && want=0
    # The hook runs after the bell: wait for the count, then see it stay.
    retry_for 3 bells_at_least "$want" || true
    [[ $(count_bells) == "$want" ]] || fail "the countdown rang the bell $(count_bells) times, not $want"
    [[ ! -e $work/sound ]] || fail "the game opened the sound device over SSH"
    press Space
    expect_shell_back "after the farewell" farewell-left
}

# Voluntary context switches of the game's main thread so far: its wake-ups.
wake_ups() { sed -n 's/^voluntary_ctxt_switches:\s*//p' "/proc/$game_pid/task/$game_pid/status"; }

# $1: how the run ends at the farewell (key, or a signal's name).
# Milliseconds until the game's process is gone (2 s at most).
milliseconds_to_end() {
    local start=${EPOCHREALTIME/./} tries=200
    while kill -0 "$game_pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.01; done
    echo $(((${EPOCHREALTIME/./} - start) / 1000))
}

scenario_stalled-sink() {
    mkfifo "$work/sink"
    start_reader_stopping_in_a_tone "$work/sink"
    game_env="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/sink"
    game_command="$game --terminal"
    start_game
    count_bells_from_now
    count_down_to_farewell " into a stalled device"
    retry_for 3 bells_at_least 1 || fail "no bell once the device was given up"
    local before
    before=$(wake_ups)
    sleep 2
    (($(wake_ups) - before <= 2)) || fail "the farewell woke $(($(wake_ups) - before)) times in 2 s"
    case $1 in
        key) press Space ;;
        *) kill "-$1" "$game_pid" ;;
    esac
    local took
    took=$(milliseconds_to_end)
    ((took <= 500)) || fail "the game took $took ms to end on $1 with the device stalled"
    stop_reader
    case $1 in
        key) expect_shell_back "after the farewell" texts-on-stderr ;;
        *) expect_shell_back "after SIG$1" texts-on-stderr ;;
    esac
    local said
    said=$(capture | grep -c "^bulls-cows: the sound device stopped taking sound: the game goes on without it$" || true)
    [[ $said == 1 ]] || fail "the device given up was said $said times, not once"
}

# The signals whose default is to end the program: $1 is one of them.
# ---- The terminal's modes after a signal ends the game ------------------------
# An interactive bash puts back the terminal modes it saved when a job of
# its own ends by a signal, which would hide a crash path that leaves them
# changed from the `stty -g` after the game. So the game runs here under a
# plain sh that outlives it (its trap lets Ctrl+C and Ctrl+\ end the game
# alone) and ends normally with its status: the modes left are the game's.
start_game_under_plain_sh() {
    cat >"$work/plain_sh" <<EOF
trap : INT QUIT
sh -c 'echo \$\$ >$work/game.pid; exec $game --terminal --mute'
exit \$?
EOF
    game_command="sh $work/plain_sh" start_game
    retry_for 10 test -s "$work/game.pid" || fail "the game did not start"
    game_pid=$(cat "$work/game.pid")
}

scenario_signal() {
    local signal=$1
    start_game_under_plain_sh
    expect_main_menu "the main menu"
    case $signal in
        INT) press C-c ;;
        QUIT) tmux_ send-keys -t game -H 1c ;;  # Ctrl+\
        *) kill "-$signal" "$game_pid" ;;
    esac
    expect_shell_back "after SIG$signal"
    [[ $status == $((128 + $(kill -l "$signal"))) ]] || fail "SIG$signal ended the game with status $status"
}

# The English section of the headless dump after the keys of script $1.
english_of() {
    mkdir -p "$work/dump"
    printf '%s\n' "$1" "dump english" >"$work/keys"
    "$game" --headless --english --keys "$work/keys" --dump "$work/dump" >/dev/null
    sed '1,/^-- English --$/d' "$work/dump/english.txt"
}

# The last line of the English at $1 lines when $2 lines do not fit in it:
# how many more Shift+Down shows. Waiting for it waits for the game to have
# followed the new size (tmux holds back a resize that follows another).
more_line_at() {
    echo "... English lines: $(($2 - ($1 - 26))) more (Shift+Down)"
}

# Every line of the English shown below line $1 (the pane's last lines), as
# Shift+Down scrolls it to the end; each must be one of the lines in $2.
expect_every_line_reachable() {
    local below=$1 want=$2 what=$3 seen="" n line
    for ((n = 0; n < 16; n++)); do
        sleep 0.2
        seen+=$(capture | sed -n "$((below + 1)),\$s/ *\$//p")$'\n'
        press S-Down
    done
    while IFS= read -r line; do
        grep -qxF -- "$line" <<<"$seen" || fail "$what: '$line' never shown"
    done <<<"$want"
}

scenario_english() {
    game_command="$game --terminal --mute --english"
    start_game
    expect_texts "the main menu and its English below the 25th line" "${main_menu[@]}" \
        26 1 "1.Start the Game!" 27 1 "2.About the Game" 28 1 "3.Exit to DOS." 29 1 "Press 1, 2 or 3."
    expect_blank_except "nothing else" 12 14 16 26 27 28 29
    expect_colours 26 1 231/16 17 "the English in the menu's colour 15"
    press 1
    expect_texts "the level menu's English, what it waits on first" 26 1 "4.Or maybe read the instructions first?" \
        27 1 "Press 1, 2, 3 or 4; q goes back to the main menu." 28 1 "Choose the level of the game:" \
        29 1 "1.Easy (9 turns)" 30 1 "... English lines: 2 more (Shift+Down)"
    expect_colours 29 1 87/16 6 "the levels' English in their colour 11"
    press 4
    expect_texts "the first instruction page's English, cut to the pane" 26 1 "Any key: the next page." \
        27 1 "A few instructions..."
    local page_one page_two
    page_one=$(english_of "type 14")
    page_two=$(english_of "type 14x")
    local lines last_line
    for lines in 26 28 30; do
        tmux_ resize-window -t game -x 80 -y "$lines"
        last_line=(26 1 "Any key: the next page.")
        ((lines > 26)) && last_line=("$lines" 1 "$(more_line_at "$lines" "$(wc -l <<<"$page_one")")")
        expect_texts "the page in $lines lines" 3 24 "За всеми инструкциями обращайтесь к" "${last_line[@]}"
        expect_every_line_reachable 25 "$page_one" "the first page at 80 x $lines"
    done
    tmux_ resize-window -t game -x 80 -y 40
    expect_texts "the first page whole at 80 x 40" 26 1 "A few instructions..." \
        37 1 "words!) like this, for example: '2b1k' (b = bulls, k = cows), which" 38 1 "Any key: the next page."
    press Space
    tmux_ resize-window -t game -x 80 -y 28
    expect_texts "the second page" 3 24 " означает:2 быка,1 корова..." \
        26 1 "YOUR STUPID COMPUTER." 28 1 "$(more_line_at 28 "$(wc -l <<<"$page_two")")"
    expect_every_line_reachable 25 "$page_two" "the second page at 80 x 28"
    press Space
    expect_texts "the level menu again" 10 27 "Выберите уровень игры:"
    press 1
    register_vasya
    press Space
    local h=─ bottom
    bottom="└$(printf "$h%.0s" {1..38})┴$(printf "$h%.0s" {1..39})┘"
    tmux_ resize-window -t game -x 80 -y 40
    expect_texts "the board whole, its English below it" 29 1 "$bottom" 30 1 "C o m p u t e r" \
        33 1 "Heads or tails? (1-heads/0-tails)" 34 1 "Press 1 for heads or 0 for tails."
    tmux_ resize-window -t game -x 80 -y 30
    expect_texts "at 80 x 30 the board whole, the question on the line left" 29 1 "$bottom" \
        30 1 "Heads or tails? (1-heads/0-tails)"
    local size
    for size in 28 25; do
        tmux_ resize-window -t game -x 80 -y "$size"
        expect_texts "at 80 x $size the board's lines as they were" 20 1 "│" 20 40 "│" 25 80 "│"
        title_is_note() {
            [[ $(tmux_ display-message -p -t game '#{pane_title}') == "Heads or tails? (1-heads/0-tails) Press 1 for heads or 0 for tails. | C o m p u t e r"* ]]
        }
        retry_for 5 title_is_note || fail "at 80 x $size the title is '$(tmux_ display-message -p -t game '#{pane_title}')'"
    done
    tmux_ resize-window -t game -x 80 -y 30
    retry_for 5 eval '[[ -z $(tmux_ display-message -p -t game "#{pane_title}") ]]' ||
        fail "the note stays in the title with a line for the English"
    press C-c
    expect_shell_back "after Ctrl+C" texts-on-stderr
}

# The error report's English stays on the shell's screen after the end.
scenario_english-error() {
    game_command="$game --terminal --mute --english"
    start_game
    press 1
    press 1
    tmux_ send-keys -t game -l "Vasya"
    press Enter
    tmux_ send-keys -t game -l "1E39"
    press Enter
    expect_shell_back "after the error report"
    capture | grep -q "^English: Error 6 at program counter [0-9]*: an overflow" ||
        fail "the error report's English is not left on the shell's screen"
    capture | grep -q "^Error 6  at pgm-ctr: [0-9][0-9]* *$" || fail "the error report's line is not on standard error"
}

ulimit -c 0  # no core files from the crash scenarios
case $scenario in
    menu | menu-truecolor | menu-theme | menu-16) scenario_menu "$scenario" ;;
    farewell | resize | flow-control | resize-flood | board | error | stderr | broken-pipe | english | english-error) "scenario_$scenario" ;;
    bell | bell-no-audio | bell-mute) scenario_bell "$scenario" ;;
    stalled-sink-*) scenario_stalled-sink "${scenario#stalled-sink-}" ;;
    signal-*) scenario_signal "${scenario#signal-}" ;;
    *) fail "no scenario $scenario" ;;
esac
echo "PASS ($scenario)"
