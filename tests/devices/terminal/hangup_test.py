#!/usr/bin/env python3
"""A terminal that goes away without SIGHUP ends the game.

The game runs with --terminal on a pseudo-terminal that is not its
controlling terminal (a new session, the descriptors inherited), so closing
the master side sends it no SIGHUP. Once the main menu is drawn the master is
closed: the game must end within a second with the hang-up status (129) and
not spin meanwhile (under 0.1 s of CPU time from the close to its end). Its
recording ends with the hang-up, and replays headless to the same status.

    hangup_test.py GAME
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

HANG_UP_STATUS = 129
END_WITHIN = 1.0
CPU_LIMIT = 0.1
MENU = "Начать".encode()


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def cpu_seconds(pid):
    """User and system time of a running process, from /proc/PID/stat."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_for_menu(master, game):
    seen = b""
    deadline = time.monotonic() + 10
    while MENU not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or game.poll() is not None:
            fail(f"no main menu on the terminal (status {game.returncode})")
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            seen = seen[-4096:] + os.read(master, 65536)


def main():
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
    env = dict(os.environ, TERM="xterm-256color")
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    work = tempfile.TemporaryDirectory(prefix="bc-hangup.")
    recording = os.path.join(work.name, "game.rec")
    game = subprocess.Popen([sys.argv[1], "--terminal", "--mute", "--record", recording], stdin=slave, stdout=slave,
                            stderr=subprocess.DEVNULL, env=env, start_new_session=True)
    os.close(slave)
    wait_for_menu(master, game)
    time.sleep(0.2)  # the game settles into its wait for a key
    cpu_before = cpu_seconds(game.pid)
    os.close(master)
    closed = time.monotonic()
    deadline = closed + END_WITHIN
    while True:
        pid, status, usage = os.wait4(game.pid, os.WNOHANG)
        if pid == game.pid:
            break
        if time.monotonic() > deadline:
            cpu = cpu_seconds(game.pid) - cpu_before
            game.kill()
            game.wait()
            fail(f"the game still runs {END_WITHIN} s after its terminal went away ({cpu:.2f} s of CPU meanwhile)")
        time.sleep(0.01)
    took = time.monotonic() - closed
    cpu = usage.ru_utime + usage.ru_stime - cpu_before
    code = os.waitstatus_to_exitcode(status)
    if code != HANG_UP_STATUS:
        fail(f"the game ended with status {code}, not {HANG_UP_STATUS}")
    if cpu >= CPU_LIMIT:
        fail(f"the game spun: {cpu:.3f} s of CPU time after its terminal went away")
    with open(recording) as f:
        last = f.read().splitlines()[-1]
    if not (last.startswith("stop ") and last.endswith(f" {HANG_UP_STATUS}")):
        fail(f"the recording ends with '{last}', not the hang-up")
    replay = subprocess.run([sys.argv[1], "--headless", "--replay", recording], env=env, stderr=subprocess.PIPE)
    if replay.returncode != HANG_UP_STATUS:
        fail(f"the recording replays to status {replay.returncode}: {replay.stderr.decode()}")
    print(f"ok: status {code} {took:.3f} s after the close, {cpu:.3f} s of CPU time")


main()
