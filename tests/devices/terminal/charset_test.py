#!/usr/bin/env python3
"""The terminal's character set is the locale's; what it cannot show is said.

In a KOI8-R or CP1251 locale the game's letters reach the terminal in that
character set (not as UTF-8); in a locale whose character set has no
Cyrillic letters (ISO-8859-15) the game says so in one line and exits 1.
A locale not installed here is skipped. `--colours vga` in a terminal of 8
colours is said in one line once the terminal is given back.

    charset_test.py GAME
"""
import fcntl
import locale
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

MENU = "Начать"
EXPECTED_LINE = ("bulls-cows: the locale's character set (ISO-8859-15) has no Cyrillic letters for the game: "
                 "play in a UTF-8 locale (LC_ALL=C.UTF-8)")


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def installed(name):
    try:
        locale.setlocale(locale.LC_CTYPE, name)
        return True
    except locale.Error:
        return False
    finally:
        locale.setlocale(locale.LC_CTYPE, "C.UTF-8")


def run(game, name, wanted, term="xterm-256color", options=()):
    """Runs the game on a pseudo-terminal in locale `name` until `wanted` shows (or 10 s pass)."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
    env = dict(os.environ, TERM=term, LC_ALL=name)
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    game = subprocess.Popen([game, "--terminal", "--mute", *options], stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                            env=env, start_new_session=True)
    os.close(slave)
    seen = b""
    deadline = time.monotonic() + 10
    while wanted not in seen and game.poll() is None and time.monotonic() < deadline:
        if select.select([master], [], [], 0.1)[0]:
            try:
                seen += os.read(master, 65536)
            except OSError:
                break
    if game.poll() is None:
        game.terminate()
    game.wait()
    os.close(master)
    return game.returncode, seen, game.stderr.read().decode()


def main():
    game = sys.argv[1]
    for name, charset in (("ru_RU.KOI8-R", "koi8_r"), ("ru_RU.CP1251", "cp1251")):
        if not installed(name):
            print(f"{name} is not installed here: skipped")
            continue
        _, seen, said = run(game, name, MENU.encode(charset))
        if MENU.encode(charset) not in seen:
            fail(f"{name}: the main menu is not in {charset}; said: {said}")
        if MENU.encode() in seen:
            fail(f"{name}: the main menu came as UTF-8")
    if installed("en_US.ISO-8859-15"):
        status, seen, said = run(game, "en_US.ISO-8859-15", b"\0")
        if status != 1 or said.strip() != EXPECTED_LINE:
            fail(f"a locale without Cyrillic letters: status {status}, said '{said}'")
        if seen:
            fail("a locale without Cyrillic letters: the terminal was written to")
    for colours, said_expected in (("vga", "bulls-cows: --colours vga needs 256 or 24-bit colours; this terminal "
                                             "(TERM=xterm) has 8: the game shows the theme's colours"),
                                   ("terminal", "")):
        _, seen, said = run(game, "C.UTF-8", MENU.encode(), "xterm", ("--colours", colours))
        if MENU.encode() not in seen or said.strip() != said_expected:
            fail(f"--colours {colours} in an 8-colour terminal: said '{said}'")
    print("ok")


main()
