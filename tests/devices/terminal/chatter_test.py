#!/usr/bin/env python3
"""A library's lines on standard error stay off the game's screen.

SDL's disk audio driver writes two lines of its own ("CRITICAL: You are
using the SDL disk i/o audio driver!") as the sound device opens, which the
game does for its first tone (the exit countdown's). With standard error on the game's
terminal they must come only after the terminal is given back (the
alternate screen left), never in the middle of the game's screen.

    chatter_test.py GAME
"""
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

MENU = "Начать".encode()
CHATTER = b"CRITICAL: You are using the SDL disk i/o audio driver!"
LEAVE_SCREEN = b"\033[?1049l"


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def main():
    with tempfile.TemporaryDirectory(prefix="bc-chatter.") as work:
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8", SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=os.path.join(work, "audio.raw"))
        env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        game = subprocess.Popen([sys.argv[1], "--terminal"], stdin=slave, stdout=slave, stderr=slave, env=env,
                                start_new_session=True)
        os.close(slave)
        seen = b""
        deadline = time.monotonic() + 10
        ended = None
        pressed = False
        while time.monotonic() < deadline:
            if not pressed and MENU in seen:
                os.write(master, b"3")  # the exit countdown, with tones
                pressed = True
            if ended is None and pressed and os.path.exists(env["SDL_DISKAUDIOFILE"]):
                time.sleep(0.5)  # what SDL says as it opens the device
                game.terminate()
                ended = time.monotonic()
            if ended is not None and game.poll() is not None and time.monotonic() > ended + 0.5:
                break
            if select.select([master], [], [], 0.05)[0]:
                try:
                    seen += os.read(master, 65536)
                except OSError:
                    break
        if game.poll() is None:
            game.kill()
        game.wait()
        os.close(master)
    if ended is None:
        fail("the exit countdown opened no sound device (SDL's disk driver)")
    at = seen.find(CHATTER)
    if at < 0:
        fail("SDL's lines never reached the terminal, not even after the end")
    if at < seen.rfind(LEAVE_SCREEN):
        fail("SDL's lines came in the middle of the game's screen")
    print("ok")


main()
