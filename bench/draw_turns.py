#!/usr/bin/env python3
"""CPU and wall time of the computer's turns of whole games in the terminal.

    bench/draw_turns.py [GAME] [TURNS]
      GAME   the game to measure (default: build/bulls-cows, the release build)
      TURNS  computer's turns to time for each reply (default: 20)

The game plays in the terminal on a pseudo-terminal of its own (muted),
level 1, the player's number 1 2 3 4, every guess 5 6 7 8 and every answer
the reply being measured: 0, 21, 1000000 and 10000000. A computer's turn is
timed from the score of the player's guess before it (" б и ") to its
question "Ну,и что же я угадал????"; its CPU is the game's own over
that time (/proc/PID/schedstat); the game's transcript tells what it shows.
Goal: CPU under 5 % of the turns' wall time.
"""

import os
import select
import signal
import sys
import tempfile
import time

from sink_runs import start_game

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "bulls-cows")
TURNS = int(sys.argv[2]) if len(sys.argv) > 2 else 20
REPLIES = ["0", "21", "1000000", "10000000"]
ASKED = "угадал".encode()
YOUR_TURN = "первую цифру".encode()
SCORED = " б и ".encode()
GAME_OVER = ["СЫНОК".encode(), "повезло".encode()]
MENU = "Начать".encode()
TOSS = "решка".encode()
OPENS = ["первым".encode(), "НАЧИНАЮ".encode()]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/schedstat") as stat:
        return int(stat.read().split()[0]) / 1e9


class Terminal:
    """The game's terminal, whose output is drained unread, and its
    transcript, where every text shows as the game writes it."""

    def __init__(self, fd, transcript):
        self.fd = fd
        self.transcript = transcript
        self.seen = b""

    def wait_for(self, *wanted, limit=120):
        """Reads until one of `wanted` shows; returns it, and forgets what came before."""
        end = time.monotonic() + limit
        while True:
            self.seen += self.transcript.read()
            hits = [(self.seen.find(w), w) for w in wanted if w in self.seen]
            if hits:
                at, word = min(hits)
                self.seen = self.seen[at + len(word):]
                return word
            if time.monotonic() > end:
                raise SystemExit(f"draw_turns: no {[w.decode() for w in wanted]} from the game")
            if select.select([self.fd], [], [], 0.001)[0]:
                os.read(self.fd, 65536)

    def send(self, text):
        os.write(self.fd, text.encode())


def new_game(term):
    term.wait_for(MENU)
    term.send("11")
    term.send("Vasya\r1\r2\r3\r4\r ")
    term.wait_for(TOSS)
    term.send("1")
    term.wait_for(*OPENS)
    term.send(" ")


def measure(reply, folder):
    path = os.path.join(folder, f"transcript-{reply}.txt")
    open(path, "wb").close()
    pid, fd = start_game(GAME, os.devnull, ["--transcript", path])
    term = Terminal(fd, open(path, "rb"))
    wall = cpu = longest = 0.0
    timed = 0
    try:
        new_game(term)
        started = None
        while timed < TURNS:
            word = term.wait_for(ASKED, YOUR_TURN, *GAME_OVER)
            if word == ASKED:
                if started is not None:
                    took = time.monotonic() - started[0]
                    wall += took
                    longest = max(longest, took)
                    cpu += cpu_seconds(pid) - started[1]
                    timed += 1
                    started = None
                term.send(reply + "\r")
            elif word == YOUR_TURN:
                term.send("5\r6\r7\r8\r")
                term.wait_for(SCORED)
                started = (time.monotonic(), cpu_seconds(pid))
            else:
                started = None
                term.send(" ")
                new_game(term)
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
    print(f"| {reply} | {wall / timed * 1e3:.1f} ms (longest {longest * 1e3:.0f} ms) | "
          f"{cpu / timed * 1e3:.2f} ms | {100 * cpu / wall:.1f} % |", flush=True)


print(f"{TURNS} computer's turns a reply\n")
print("| reply | wall per turn | CPU per turn | CPU / wall |")
print("| --- | --- | --- | --- |")
with tempfile.TemporaryDirectory() as folder:
    for r in REPLIES:
        measure(r, folder)
