#!/usr/bin/env python3
"""The game with a sound device that stops taking sound.

    bench/stalled_sink.py [GAME] [END...]
      GAME  the game to measure (default: build/bulls-cows, the release build)
      END   how each run ends at the farewell: key, or a signal's name
            (default: key TERM INT HUP)

Each run plays in the terminal on a pseudo-terminal of its own, its tones
going through SDL's disk audio driver into a pipe whose reader stops at the
first sound it reads: the pipe fills in the middle of the countdown's tones
and then takes nothing, the driver's file holding sound that would wait to
be written.
Prints, for each run, how long the countdown took to reach the farewell,
the wake-ups per second of the game's main thread and of all its threads
while the farewell waits (3 s), and how long the end took after its key or
signal. Targets: the countdown on time (3.2 s), no wake-ups, the end within
100 ms.
"""

import os
import select
import signal
import sys
import tempfile
import time

from sink_runs import fresh_pipe, read_until, reader_stopping_in_a_tone, start_game

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "bulls-cows")
ENDS = sys.argv[2:] or ["key", "TERM", "INT", "HUP"]
FAREWELL = "Брумзель".encode()



def switches(pid, task=None):
    tasks = [task] if task else os.listdir(f"/proc/{pid}/task")
    total = 0
    for t in tasks:
        with open(f"/proc/{pid}/task/{t}/status") as status:
            total += next(int(line.split()[1]) for line in status if line.startswith("voluntary_ctxt_switches"))
    return total


def one_run(folder, end):
    sink = fresh_pipe(folder)
    reader = reader_stopping_in_a_tone(sink)
    pid, fd = start_game(GAME, sink)
    try:
        read_until(fd, "Начать".encode(), 5, "stalled_sink")
        start = time.monotonic()
        os.write(fd, b"3")
        read_until(fd, FAREWELL, 30, "stalled_sink")
        countdown = time.monotonic() - start
        time.sleep(1)
        main0, all0 = switches(pid, str(pid)), switches(pid)
        time.sleep(3)
        main1, all1 = switches(pid, str(pid)), switches(pid)
        ended_at = time.monotonic()
        if end == "key":
            os.write(fd, b" ")
        else:
            os.kill(pid, getattr(signal, "SIG" + end))
        deadline = ended_at + 10
        while os.waitpid(pid, os.WNOHANG) == (0, 0):
            if time.monotonic() > deadline:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
                return countdown, (main1 - main0) / 3, (all1 - all0) / 3, None
            time.sleep(0.001)
            try:
                os.read(fd, 65536) if select.select([fd], [], [], 0)[0] else None
            except OSError:
                pass
        return countdown, (main1 - main0) / 3, (all1 - all0) / 3, (time.monotonic() - ended_at) * 1000
    finally:
        os.close(fd)
        reader.send_signal(signal.SIGCONT)
        reader.kill()
        reader.wait()


with tempfile.TemporaryDirectory(prefix="bc-bench-") as folder:
    for end in ENDS:
        countdown, main, every, ended = one_run(folder, end)
        took = f"{ended:.1f} ms" if ended is not None else "not within 10 s (killed)"
        print(f"{end:>4}: countdown {countdown:.2f} s; at the farewell {main:.1f} wake-ups/s (main thread), "
              f"{every:.1f}/s (all threads); ended {took}")
