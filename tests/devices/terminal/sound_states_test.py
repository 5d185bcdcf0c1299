#!/usr/bin/env python3
"""The exit countdown's 8 tones in the terminal under the sound device's
states, each run on a pseudo-terminal of its own (bells read from its output
as they come, timed from the key 3).

    sound_states_test.py GAME SCENARIO
      no-device    no audio device opens (20 runs, 5 at once, the key as
                   soon as the menu shows): every tone rings its bell, each
                   on schedule
      hung-server  a sound server that takes the connection and never
                   answers: given up with one line (and no word of PipeWire's
                   on the way), a bell for every tone on the schedule of a run
                   without a device, and the end no slower than without one
      stop-3, stop-10
                   the game stopped (SIGSTOP) for 3 s or 10 s during the
                   countdown, its tones going through SDL's disk driver into
                   a pipe whose reader stops too, from before the game's stop
                   to after it goes on: no bell, no line, all 8 tones heard
"""
import array
import fcntl
import os
import pty
import select
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

GAME = sys.argv[1]
SCENARIO = sys.argv[2]
MENU = "Начать".encode()
FAREWELL = "Брумзель".encode()
TONES = 8
# How far a bell may be from its tone's place in the countdown (t_k = k * step).
ON_SCHEDULE = 0.03
# The tones' length: 144 * 2048 ticks of the PC's 1,193,180 Hz timer.
TONE_SECONDS = 144 * 2048 / 1193180
GIVEN_UP = b"bulls-cows: the sound device stopped taking sound: the game goes on without it\n"


def fail(message):
    print(f"FAIL ({SCENARIO}): {message}", file=sys.stderr)
    sys.exit(1)


class Run:
    """The game in the terminal on a pseudo-terminal of its own, its
    standard error in a file of `folder`."""

    def __init__(self, folder, name, env):
        self.stderr = os.path.join(folder, name + ".stderr")
        full = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8", **env)
        for gone in ("SSH_CONNECTION", "SSH_TTY", "DISPLAY", "WAYLAND_DISPLAY", "PULSE_SERVER"):
            full.pop(gone, None)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.dup2(os.open(self.stderr, os.O_WRONLY | os.O_CREAT | os.O_TRUNC), 2)
            os.execve(GAME, [GAME, "--terminal"], full)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, 0, 0))
        self.seen = b""
        self.key_at = None
        self.bells = []  # seconds after the key
        self.status = None

    def read(self):
        try:
            block = os.read(self.fd, 65536)
        except OSError:
            block = b""
        if self.key_at is not None:
            self.bells += [time.monotonic() - self.key_at] * block.count(b"\a")
        self.seen = self.seen[-4096:] + block

    def read_until(self, wanted, limit):
        deadline = time.monotonic() + limit
        while wanted not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                fail(f"no {wanted.decode()!r} from the game")
            self.read()

    def press(self, key):
        if key == b"3":
            self.key_at = time.monotonic()
            self.seen = b""
        os.write(self.fd, key)

    def end(self, limit=5):
        """Presses a key and waits for the end; returns how long it took."""
        pressed = time.monotonic()
        os.write(self.fd, b" ")
        while True:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = os.waitstatus_to_exitcode(status)
                os.close(self.fd)
                return time.monotonic() - pressed
            if time.monotonic() - pressed > limit:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
                fail(f"the game did not end within {limit} s of its key")
            if select.select([self.fd], [], [], 0.005)[0]:
                self.read()

    def said(self):
        with open(self.stderr, "rb") as f:
            return f.read()


def on_schedule(run, what):
    """Every tone's bell, each at k * step after the key; the first may wait
    for the device's open to fail, within its tone."""
    if len(run.bells) != TONES:
        fail(f"{what}: {len(run.bells)} bells for the {TONES} tones (at {run.bells})")
    step = run.bells[-1] / (TONES - 1)
    for k, at in enumerate(run.bells):
        late = TONE_SECONDS if k == 0 else ON_SCHEDULE
        if not -ON_SCHEDULE <= at - k * step <= late:
            fail(f"{what}: bell {k + 1} at {at:.3f} s, not {k * step:.3f} s ({run.bells})")
    return step


def count_down(runs):
    """Presses 3 in every run as soon as its menu shows, and reads them all
    until each has shown the farewell and rung its bells."""
    for run in runs:
        run.read_until(MENU, 10)
        run.press(b"3")
    deadline = time.monotonic() + 10
    waiting = list(runs)
    while waiting:
        if time.monotonic() > deadline:
            fail("no farewell within 10 s of the key")
        ready, _, _ = select.select([r.fd for r in waiting], [], [], 0.1)
        for run in waiting:
            if run.fd in ready:
                run.read()
        waiting = [r for r in waiting if FAREWELL not in r.seen]
    time.sleep(0.3)  # the last bell, if it is late
    for run in runs:
        while select.select([run.fd], [], [], 0)[0]:
            run.read()


# ALSA with a card no machine has: the open fails only once ALSA has read
# its configuration, some 20 ms after the first tone is queued.
NO_DEVICE = {"SDL_AUDIODRIVER": "alsa", "AUDIODEV": "hw:99"}


def scenario_no_device(folder):
    for batch in range(4):
        runs = [Run(folder, f"run{batch}-{i}", NO_DEVICE) for i in range(5)]
        count_down(runs)
        for i, run in enumerate(runs):
            on_schedule(run, f"run {batch * 5 + i + 1}")
            run.end()
            if run.status != 0:
                fail(f"run {batch * 5 + i + 1} ended with status {run.status}")


def hung_server(folder):
    """A listening socket where the sound server's should be, that takes
    every connection and never answers; returns the runtime folder."""
    runtime = os.path.join(folder, "runtime")
    os.makedirs(os.path.join(runtime, "pulse"), mode=0o700)
    server = socket.socket(socket.AF_UNIX)
    server.bind(os.path.join(runtime, "pulse", "native"))
    server.listen(16)
    held = []
    threading.Thread(target=lambda: held.extend(iter(lambda: server.accept()[0], None)), daemon=True).start()
    return runtime


def scenario_hung_server(folder):
    plain = Run(folder, "plain", NO_DEVICE)
    count_down([plain])
    step = on_schedule(plain, "without a device")
    plain_end = plain.end()
    # PipeWire first, which finds no server of its own there (and would say
    # so on standard error), then the one that never answers.
    env = {"SDL_AUDIODRIVER": "pipewire,pulseaudio", "XDG_RUNTIME_DIR": hung_server(folder)}
    run = Run(folder, "hung", env)
    run.read_until(MENU, 10)
    time.sleep(1.5)  # past the time an open may take
    count_down([run])
    hung_step = on_schedule(run, "with a server that never answers")
    if abs(hung_step - step) > 0.005:
        fail(f"the tones held the game: a step of {hung_step:.3f} s, {step:.3f} s without a device")
    ended = run.end()
    if ended > plain_end + 0.1:
        fail(f"the end took {ended * 1000:.0f} ms, {plain_end * 1000:.0f} ms without a device")
    said = run.said()
    if said.count(GIVEN_UP) != 1 or said.replace(GIVEN_UP, b"").strip():
        fail(f"standard error holds {said!r}, not the one line of the device given up")


# The tones' length in samples at the disk driver's 48 kHz.
TONE_SAMPLES = round(TONE_SECONDS * 48000)


def tones_heard(path):
    """How many tones' worth of sound the samples in `path` hold (the square
    wave is never 0; tones that lag behind the clock join up)."""
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 2 * 2])
    return sum(1 for value in samples if value) / TONE_SAMPLES


def scenario_stop(folder, seconds):
    """The pipe's reader stops too, before the game and until after it goes
    on: once the game runs again, its device takes nothing for a while."""
    sink = os.path.join(folder, "sink")
    os.mkfifo(sink)
    heard = os.path.join(folder, "sound.raw")
    # Opened for writing too, the pipe never ends for its reader: the device
    # may close in a silence and open again.
    pipe = os.open(sink, os.O_RDWR)
    with open(heard, "wb") as out:
        reader = subprocess.Popen(["cat"], stdin=pipe, stdout=out)
    os.close(pipe)
    run = Run(folder, "stopped", {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": sink})
    try:
        run.read_until(MENU, 10)
        time.sleep(1)  # SDL's audio loaded
        run.press(b"3")
        time.sleep(0.4)
        reader.send_signal(signal.SIGSTOP)  # the pipe is full 0.7 s on
        time.sleep(0.9)
        os.kill(run.pid, signal.SIGSTOP)
        time.sleep(seconds)
        os.kill(run.pid, signal.SIGCONT)
        time.sleep(0.3)
        reader.send_signal(signal.SIGCONT)
        run.read_until(FAREWELL, 10)
        time.sleep(0.5)
        run.end()
        time.sleep(0.5)  # the rest of the sound, once the device is closed
    finally:
        reader.send_signal(signal.SIGCONT)
        reader.kill()
        reader.wait()
    if run.bells:
        fail(f"{len(run.bells)} bells after a stop of {seconds} s")
    said = [line for line in run.said().splitlines() if not line.startswith(b"CRITICAL: ")]
    if said:
        fail(f"standard error holds {said}")
    tones = tones_heard(heard)
    if abs(tones - TONES) > 0.01:
        fail(f"{tones:.2f} tones' worth of sound, not {TONES}")


with tempfile.TemporaryDirectory(prefix="bc-sound-") as work:
    if SCENARIO == "no-device":
        scenario_no_device(work)
    elif SCENARIO == "hung-server":
        scenario_hung_server(work)
    elif SCENARIO.startswith("stop-"):
        scenario_stop(work, float(SCENARIO[len("stop-"):]))
    else:
        fail("no such scenario")
print(f"PASS ({SCENARIO})")
