#!/usr/bin/env python3
"""Measures how late the first tone comes after its key.

    bench/first_tone.py [GAME] [RUNS]
      GAME  the game to measure (default: build/bulls-cows, the release build)
      RUNS  how many fresh runs to time (default: 10)

Each run starts the game in the terminal on a pseudo-terminal of its own,
its tones going through SDL's disk audio driver into a pipe read here (the
time of the buffer that holds the first sounding sample, ±1 ms). A
second after the main menu shows (the audio is then loaded in the
background), the key 3 starts the countdown; timed from the key's write:
the first sounding sample and the countdown's "7" on the terminal.
Target: the first beep within 10 ms of its key.
"""

import array
import os
import signal
import statistics
import sys
import tempfile
import threading
import time

from sink_runs import fresh_pipe, read_until, start_game

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "bulls-cows")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 10
MENU = "Начать".encode()
SEVEN = b"7"


# SDL's disk driver writes through stdio, 4 KB (4 of its 512-sample buffers)
# at a time, once the next buffer comes: the first sounding sample's buffer
# was filled that many buffers, and one, before the write that brings it.
# Between buffers the driver sleeps a buffer's length in whole milliseconds
# (10 ms for 512 samples at 48 kHz, not 10.67).
RATE = 48000
BUFFER = 512
BUFFER_SECONDS = BUFFER * 1000 // RATE / 1000


def first_sound(path, found):
    before = 0
    with open(path, "rb", buffering=0) as pipe:
        while True:
            block = pipe.read(65536)
            if not block:
                return
            read_at = time.monotonic()
            samples = array.array("h", block[: len(block) // 2 * 2])
            if "at" not in found:
                sounding = next((i for i, v in enumerate(samples) if v), None)
                if sounding is not None:
                    first, last = before + sounding, before + len(samples) - 1
                    found["at"] = read_at - (last // BUFFER - first // BUFFER + 1) * BUFFER_SECONDS
            before += len(samples)



def one_run(folder):
    sink = fresh_pipe(folder)
    found = {}
    reader = threading.Thread(target=first_sound, args=(sink, found), daemon=True)
    reader.start()
    pid, fd = start_game(GAME, sink)
    try:
        read_until(fd, MENU, 5, "first_tone")
        time.sleep(1)
        key_at = time.monotonic()
        os.write(fd, b"3")
        shown_at = read_until(fd, SEVEN, 2, "first_tone")
        end = time.monotonic() + 2
        while "at" not in found and time.monotonic() < end:
            time.sleep(0.001)
        if "at" not in found:
            raise SystemExit("first_tone: no sound from the game")
        return (found["at"] - key_at) * 1000, (shown_at - key_at) * 1000
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)
        reader.join(2)


with tempfile.TemporaryDirectory(prefix="bc-bench-") as folder:
    times = [one_run(folder) for _ in range(RUNS)]
beeps = sorted(t[0] for t in times)
sevens = sorted(t[1] for t in times)
print(f"first beep after its key: median {statistics.median(beeps):.1f} ms, slowest {beeps[-1]:.1f} ms; "
      f'"7" shown: median {statistics.median(sevens):.1f} ms, slowest {sevens[-1]:.1f} ms ({RUNS} runs)')
