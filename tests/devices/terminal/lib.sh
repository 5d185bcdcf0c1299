# shellcheck shell=bash disable=SC2034,SC2154  # variables shared with the sourcing script
# Pieces of the scripts that run the game in a real terminal emulator: a
# private tmux server (socket $socket, settings in $work/tmux.conf) whose
# session "game" is an 80 x 30 pane. Sourced by tests/devices/terminal/terminal_test.sh,
# tests/devices/window/end_paths_test.sh and bench/terminal_*.sh; they set $work
# (make_work) and $socket, and define fail.

# shellcheck source=../../support/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/lib.sh"

retry_rate=20
# The pane's texts are read and typed as UTF-8.
export LC_ALL=C.UTF-8

tmux_() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }

# For the exit trap.
stop_tmux() { tmux_ kill-server 2>/dev/null || true; }

write_tmux_conf() {
    cat >"$work/tmux.conf" <<'EOF'
set -g default-terminal tmux-256color
set -g status off
set -g history-limit 0
EOF
}

# A plain bash with the prompt "$ ", no history file and no start-up files.
plain_shell="env HISTFILE=/dev/null PS1='\$ ' bash --norc --noprofile"

# Opens session $1, a pane of 80 x 30 running the command $2.
open_pane() { tmux_ new-session -d -s "$1" -x 80 -y 30 "$2"; }

# The session "game" with the plain shell, once it shows its prompt.
start_shell() {
    open_pane game "$plain_shell"
    retry_for 5 pane_line_is 1 '$ ' || fail "the shell did not start"
}

# Has the shell in the pane source the script $1 (the pane shows "$ . $1").
source_in_pane() {
    tmux_ send-keys -t game -l ". $1"
    tmux_ send-keys -t game Enter
}

# Waits for the game to write its process id into $work/pid; sets $game_pid.
await_game_pid() {
    retry_for 10 test -s "$work/pid" || fail "the game did not start"
    game_pid=$(cat "$work/pid")
}

capture() { tmux_ capture-pane -p -N -t game; }

# Line $1 (1-based) of the pane, trailing blanks included.
pane_line() { capture | sed -n "${1}p"; }
pane_line_is() { [[ $(pane_line "$1") == "$2"* ]]; }

# The pane of session $1 shows the pattern $2 (grep) somewhere.
pane_has() { tmux_ capture-pane -p -t "$1" | grep -q "$2"; }

# Waits (up to 5 s) until the pane of session $1 shows the pattern $2.
wait_for_pane() { retry_for 5 pane_has "$1" "$2" || fail "$1 never showed '$2'"; }

# For fail: what the pane shows.
show_pane() {
    echo "--- the pane:" >&2
    tmux_ capture-pane -p -t game >&2 2>/dev/null || true
}
