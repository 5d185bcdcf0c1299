#!/usr/bin/env python3
"""A terminal one line short of the game is asked for the line, and given it back.

A fake xterm on a pseudo-terminal of 80 x 24 answers the request for 25
lines (CSI 8;25;80 t) by taking that size and sending SIGWINCH: the game
must then play (its main menu shows, which the size notice hides) and ask
for 24 lines again as it ends. A player who resized meanwhile keeps the
size; a terminal that does not answer keeps the notice and is not asked
back; inside tmux or screen, or on a terminal that is not an xterm, the
game never asks.

    size_request_test.py GAME
"""
import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import sys
import termios
import time

MENU = "Начать".encode()
NOTICE = b"1 line short"
GROW = b"\033[8;25;80t"
SHRINK = b"\033[8;24;80t"
ASKED = re.compile(rb"\033\[8;\d*;\d*t")


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def set_size(master, game, lines):
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", lines, 80, 0, 0))
    game.send_signal(signal.SIGWINCH)


class FakeTerminal:
    """The game on a pseudo-terminal of 80 x 24 with environment `env`."""

    def __init__(self, game, env):
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        full = {k: v for k, v in os.environ.items() if k not in ("TMUX", "STY")}
        full.update(TERM="xterm-256color", LC_ALL="C.UTF-8")
        full.update(env)
        full["ASAN_OPTIONS"] = (full.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        self.game = subprocess.Popen([game, "--terminal", "--mute"], stdin=slave, stdout=slave,
                                     stderr=subprocess.DEVNULL, env=full, start_new_session=True)
        os.close(slave)
        self.seen = b""

    def read_until(self, wanted, within=10.0):
        """Reads until `wanted` has shown; whether it did."""
        deadline = time.monotonic() + within
        while wanted not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0 or self.game.poll() is not None:
                return False
            if select.select([self.master], [], [], left)[0]:
                try:
                    self.seen += os.read(self.master, 65536)
                except OSError:
                    return False
        return True

    def end(self):
        """Ends the game with SIGTERM; all it wrote from then on."""
        start = len(self.seen)
        self.game.terminate()
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if not select.select([self.master], [], [], 0.1)[0]:
                if self.game.poll() is not None:
                    break
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                break
            if not data:
                break
            self.seen += data
        self.game.wait()
        os.close(self.master)
        return self.seen[start:]


def main():
    game = sys.argv[1]

    # Asked, grown, played, given back.
    t = FakeTerminal(game, {})
    if not t.read_until(GROW):
        fail("an xterm of 80 x 24 was not asked for 25 lines")
    set_size(t.master, t.game, 25)
    if not t.read_until(MENU):
        fail("the game does not play once the terminal grew to 80 x 25")
    if SHRINK not in t.end():
        fail("the terminal was not asked back to 24 lines at the end")

    # The player's own size stays.
    t = FakeTerminal(game, {})
    if not t.read_until(GROW):
        fail("an xterm of 80 x 24 was not asked for 25 lines")
    set_size(t.master, t.game, 25)
    t.read_until(MENU)
    set_size(t.master, t.game, 30)
    time.sleep(0.3)
    if ASKED.search(t.end()):
        fail("a terminal the player resized was asked for a size at the end")

    # A terminal that does not answer: the notice stays, nothing asked back.
    t = FakeTerminal(game, {})
    if not t.read_until(GROW) or not t.read_until(NOTICE):
        fail("a terminal that did not answer lost the size notice")
    if ASKED.search(t.end()):
        fail("a terminal that never grew was asked for a size at the end")

    # Never asked where the terminal cannot answer.
    for env in ({"TMUX": "/tmp/tmux-0/default,1,0"}, {"STY": "1.pts-0.host"}, {"TERM": "screen-256color"},
                {"TERM": "tmux-256color"}, {"TERM": "linux"}):
        t = FakeTerminal(game, env)
        if not t.read_until(NOTICE):
            fail(f"{env}: no size notice at 80 x 24")
        if ASKED.search(t.seen + t.end()):
            fail(f"{env}: the terminal was asked for a size")
    print("ok")


main()
