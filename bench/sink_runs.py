"""What bench/first_tone.py and bench/stalled_sink.py share: the game in
the terminal on a pseudo-terminal of its own, its tones going through SDL's
disk audio driver into a pipe."""

import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time


def fresh_pipe(folder):
    """A new FIFO named sink in `folder`, for the tones."""
    sink = os.path.join(folder, "sink")
    if os.path.exists(sink):
        os.unlink(sink)
    os.mkfifo(sink)
    return sink


# A reader of the pipe that stops itself once it has read the first sound
# (the pipe made as small as it goes, so that it is full at once): the
# device stops taking sound in the middle of a tone.
STOPPING_READER = """
import array, fcntl, os, signal, sys
pipe = os.open(sys.argv[1], os.O_RDONLY)
fcntl.fcntl(pipe, fcntl.F_SETPIPE_SZ, 4096)
while block := os.read(pipe, 4096):
    if any(array.array("h", block[: len(block) // 2 * 2])):
        os.kill(os.getpid(), signal.SIGSTOP)
"""


def reader_stopping_in_a_tone(sink):
    """Starts the reader of `sink` that stops at its first sound."""
    return subprocess.Popen([sys.executable, "-c", STOPPING_READER, sink])


def start_game(game, sink, options=()):
    """Starts `game --terminal` (and `options`) on an 80 x 30 pseudo-terminal,
    sounding into `sink` and never over SSH (which would ring the bell
    instead); its standard error goes nowhere. Returns its pid and the
    terminal's fd."""
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sink, TERM="xterm-256color", LC_ALL="C.UTF-8")
    env.pop("SSH_CONNECTION", None)
    env.pop("SSH_TTY", None)
    pid, fd = pty.fork()
    if pid == 0:
        os.dup2(os.open(os.devnull, os.O_WRONLY), 2)
        os.execve(game, [game, "--terminal", *options], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
    return pid, fd


def read_until(fd, wanted, limit, who):
    """Reads the terminal until `wanted` (bytes) shows, for at most `limit`
    seconds; returns when it came. `who` names the script in the failure."""
    seen = b""
    end = time.monotonic() + limit
    while wanted not in seen:
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise SystemExit(f"{who}: no {wanted.decode()!r} from the game")
        seen += os.read(fd, 65536)
    return time.monotonic()
