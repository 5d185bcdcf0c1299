// The page's side of the web device (src/devices/web/web_device.cpp calls
// Module.page) and the controls around the canvas. Loaded before the
// program's own bulls-cows.js, which picks up `Module` from here.
"use strict";

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  const SECONDS_PER_DAY = 86400;
  // Like the PC keyboard buffer, keys beyond this many waiting are dropped.
  const KEYS_WAITING = 64;
  // The square wave's loudness: the full swing is painful in headphones.
  const TONE_GAIN = 0.15;
  // The audio output is let go after this long without a tone, so that a
  // waiting page has no audio thread at work.
  const AUDIO_IDLE_MS = 1000;
  const LIVE_LINES_KEPT = 100;
  const LATENCIES_KEPT = 1000;
  const USAGE_STATUS = 2;
  const MUTE_SETTING = "bulls-cows-mute";

  // Keys as the device reads them: a character (its code point), a control
  // key (its ASCII code), or a key without a character (its scan code).
  const KIND = { character: 0, control: 1, extended: 2 };
  const CONTROL_KEYS = new Map([["Enter", 13], ["Backspace", 8], ["Escape", 27]]);
  // F5 (reload), F11 (full screen) and F12 (developer tools) stay the
  // browser's: the game ignores extended keys at its menus and prompts.
  const EXTENDED_KEYS = new Map([
    ["ArrowUp", 72], ["ArrowDown", 80], ["ArrowLeft", 75], ["ArrowRight", 77],
    ["Home", 71], ["End", 79], ["PageUp", 73], ["PageDown", 81], ["Insert", 82], ["Delete", 83],
    ["F1", 59], ["F2", 60], ["F3", 61], ["F4", 62], ["F6", 64], ["F7", 65], ["F8", 66], ["F9", 67], ["F10", 68],
  ]);

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const live = document.getElementById("live");
  const below = document.getElementById("below");
  const statusLine = document.getElementById("status");
  const reportLine = document.getElementById("report");
  const againButton = document.getElementById("again");
  const muteButton = document.getElementById("mute");
  const screenshotButton = document.getElementById("screenshot");

  // What the tests read: every tone queued, and how the run ended.
  const state = (window.bullsCows = {
    tones: [],
    ended: false,
    status: null,
    report: "",
    fault: "",
    presents: 0,
    keysTaken: 0,
    firstPresentMs: null, // since the navigation began
    keyToPresentMs: [],   // from each key's event to the frame it changed
  });

  const params = new URLSearchParams(window.location.search);

  // ---- how a run ends ---------------------------------------------------------

  function describeEnd(status, report, fault) {
    if (fault) return `bulls-cows: ${fault}`;
    if (report) return `Игра окончена сообщением об ошибке (код ${status}):`;
    return `Игра окончена (код ${status}).`;
  }

  function showEnd(status, report, fault) {
    Object.assign(state, { ended: true, status, report, fault });
    statusLine.textContent = describeEnd(status, report, fault);
    reportLine.textContent = report;
    reportLine.hidden = !report;
    announce(report ? `${statusLine.textContent} ${report}` : statusLine.textContent);
  }

  let restart = null;

  function waitForRestart() {
    againButton.hidden = false;
    againButton.focus();
    return new Promise((resolve) => {
      restart = resolve;
    });
  }

  againButton.addEventListener("click", () => {
    if (!restart) return;
    Object.assign(state, { ended: false, status: null, report: "", fault: "" });
    state.tones.length = 0;
    keys.length = 0;
    statusLine.textContent = "";
    reportLine.hidden = true;
    againButton.hidden = true;
    againButton.blur();
    const resume = restart;
    restart = null;
    resume();
  });

  // A fault of the address itself: the game does not start.
  function refuse(message) {
    showEnd(USAGE_STATUS, "", message);
  }

  // ---- the screen -------------------------------------------------------------

  // `rgba` holds `height` rows of 640 pixels; the text screen's 400 rows
  // stand in the middle of the 480, black above and below.
  function present(rgba, height) {
    const top = (HEIGHT - height) / 2;
    if (top > 0) {
      context.fillStyle = "#000";
      context.fillRect(0, 0, WIDTH, top);
      context.fillRect(0, top + height, WIDTH, HEIGHT - top - height);
    }
    context.putImageData(new ImageData(rgba, WIDTH, height), 0, top);
    const now = performance.now();
    if (state.presents++ === 0) {
      state.firstPresentMs = now;
      if (!state.ended) statusLine.textContent = firstNote();
    }
    if (latencyFrom !== null) {
      if (state.keyToPresentMs.length >= LATENCIES_KEPT) state.keyToPresentMs.shift();
      state.keyToPresentMs.push(now - latencyFrom);
      latencyFrom = null;
    }
  }

  // What the line under the canvas says while the first run starts.
  function firstNote() {
    if (replayText !== null) return `Воспроизводится запись ${replayName}.`;
    return audio ? "" : "Звук включится с первой нажатой клавишей.";
  }

  // The largest whole number of device pixels per game pixel that fits the
  // window above the controls; at least one.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const room = window.innerHeight - below.getBoundingClientRect().height;
    const scale = Math.max(1, Math.floor(Math.min((window.innerWidth * ratio) / WIDTH, (room * ratio) / HEIGHT)));
    canvas.style.width = `${(WIDTH * scale) / ratio}px`;
    canvas.style.height = `${(HEIGHT * scale) / ratio}px`;
  }

  // A zoom or a move to another screen changes the device pixel ratio.
  function watchPixelRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener("change", () => {
      fitCanvas();
      watchPixelRatio();
    }, { once: true });
  }

  function twoDigits(n) {
    return String(n).padStart(2, "0");
  }

  // bulls-cows-YYYYMMDD-HHMMSS.png, as the window names its screenshots.
  function screenshotName() {
    const t = new Date();
    const date = `${t.getFullYear()}${twoDigits(t.getMonth() + 1)}${twoDigits(t.getDate())}`;
    const time = `${twoDigits(t.getHours())}${twoDigits(t.getMinutes())}${twoDigits(t.getSeconds())}`;
    return `bulls-cows-${date}-${time}.png`;
  }

  function saveScreenshot() {
    canvas.toBlob((blob) => {
      if (!blob) {
        statusLine.textContent = "bulls-cows: the screenshot could not be made";
        return;
      }
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = screenshotName();
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
    }, "image/png");
  }

  // ---- the screen reader ------------------------------------------------------

  function announce(text) {
    const line = document.createElement("p");
    line.textContent = text;
    live.append(line);
    while (live.childElementCount > LIVE_LINES_KEPT) live.firstElementChild.remove();
  }

  // ---- keys --------------------------------------------------------------------

  const keys = []; // {kind, value, at}
  let wake = null; // ends the wait for a key under way
  let latencyFrom = null; // the event time of the keys last taken

  function keyOf(event) {
    if (CONTROL_KEYS.has(event.key)) return { kind: KIND.control, value: CONTROL_KEYS.get(event.key) };
    if (EXTENDED_KEYS.has(event.key)) return { kind: KIND.extended, value: EXTENDED_KEYS.get(event.key) };
    const characters = [...event.key];
    if (characters.length === 1) return { kind: KIND.character, value: characters[0].codePointAt(0) };
    return null;
  }

  // Chords with Ctrl, Alt or the system key are the browser's (Ctrl+R,
  // Ctrl+L, ...); AltGr, which types characters, is not one of them.
  function isBrowserChord(event) {
    if (event.getModifierState && event.getModifierState("AltGraph")) return false;
    return event.ctrlKey || event.altKey || event.metaKey;
  }

  function onKeyDown(event) {
    if (state.ended || event.defaultPrevented || isBrowserChord(event)) return;
    if (event.target instanceof HTMLButtonElement && (event.key === "Enter" || event.key === " ")) return;
    const key = keyOf(event);
    if (!key) return;
    event.preventDefault();
    startAudio();
    if (keys.length < KEYS_WAITING) keys.push({ ...key, at: event.timeStamp });
    if (wake) wake();
  }

  function takeKeys(room) {
    const taken = keys.splice(0, room);
    state.keysTaken += taken.length;
    latencyFrom = taken.length > 0 ? taken[0].at : null;
    return taken;
  }

  // Resolves at the next key, or after `seconds` (never, when endless).
  function waitForKey(seconds) {
    if (keys.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      wake = () => {
        wake = null;
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (Number.isFinite(seconds)) timer = setTimeout(wake, seconds * 1000);
    });
  }

  function sleep(seconds) {
    return new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  }

  // ---- the clock of the day ----------------------------------------------------

  let clockStart = null; // from ?clock=: the first reading, and the time from there
  let clockStartedAt = null;

  function clockSeconds() {
    if (clockStart !== null) {
      if (clockStartedAt === null) clockStartedAt = performance.now();
      return (clockStart + (performance.now() - clockStartedAt) / 1000) % SECONDS_PER_DAY;
    }
    const t = new Date();
    return t.getHours() * 3600 + t.getMinutes() * 60 + t.getSeconds() + t.getMilliseconds() / 1000;
  }

  function readClockParameter() {
    if (!params.has("clock")) return true;
    const text = params.get("clock").trim();
    const seconds = Number(text);
    if (text === "" || !(seconds >= 0 && seconds < SECONDS_PER_DAY)) {
      refuse("?clock= takes seconds since midnight, 0 to 86399");
      return false;
    }
    clockStart = seconds;
    return true;
  }

  // ---- tones --------------------------------------------------------------------

  // The queue's timing runs on the page's clock, heard or not: each tone
  // starts where the one before it ends.
  const toneEnds = []; // performance.now() at the end of each queued tone
  let lastToneEnd = 0;
  let muted = false;
  let audio = null; // {context, gain, next: when the last scheduled tone ends, in audio time}
  let releaseTimer = null;
  let audioRefused = false; // the browser gave no audio output

  // Browsers allow sound only after a gesture: the first key or click.
  function startAudio() {
    if (audio || audioRefused) return;
    let audioContext;
    try {
      audioContext = new AudioContext();
    } catch (error) {
      audioRefused = true;
      statusLine.textContent = `bulls-cows: no sound (${error.message}); the game plays on silently`;
      return;
    }
    const gain = new GainNode(audioContext, { gain: muted ? 0 : TONE_GAIN });
    gain.connect(audioContext.destination);
    audio = { context: audioContext, gain, next: 0 };
    releaseWhenQuiet();
    if (state.presents > 0 && !state.ended && replayText === null) statusLine.textContent = "";
  }

  function releaseWhenQuiet() {
    clearTimeout(releaseTimer);
    releaseTimer = setTimeout(() => {
      if (audio.next <= audio.context.currentTime) audio.context.suspend();
    }, AUDIO_IDLE_MS);
  }

  // One square-wave source per tone, started where the last one stops (or,
  // when nothing is sounding, `delay` seconds from now: the rest of the
  // queue that played before sound was allowed).
  function sound(frequency, seconds, delay) {
    const audioContext = audio.context;
    if (audioContext.state === "suspended") audioContext.resume();
    const now = audioContext.currentTime;
    const start = delay > 0 && audio.next > now ? audio.next : now + delay;
    const source = new OscillatorNode(audioContext, { type: "square", frequency });
    source.connect(audio.gain);
    source.onended = releaseWhenQuiet;
    source.start(start);
    source.stop(start + seconds);
    audio.next = start + seconds;
  }

  function queueTone(frequency, seconds) {
    const now = performance.now();
    const start = Math.max(now, lastToneEnd);
    lastToneEnd = start + seconds * 1000;
    toneEnds.push(lastToneEnd);
    state.tones.push({ frequency, seconds });
    if (audio) sound(frequency, seconds, (start - now) / 1000);
  }

  function tonesPending() {
    const now = performance.now();
    while (toneEnds.length > 0 && toneEnds[0] <= now) toneEnds.shift();
    return toneEnds.length;
  }

  function toneSecondsLeft() {
    return Math.max(0, lastToneEnd - performance.now()) / 1000;
  }

  function setMuted(on) {
    muted = on;
    muteButton.setAttribute("aria-pressed", String(on));
    if (audio) audio.gain.gain.value = on ? 0 : TONE_GAIN;
    try {
      window.localStorage.setItem(MUTE_SETTING, on ? "1" : "0");
    } catch (e) {
      // storage refused (a private window): the setting lasts for this page only
    }
  }

  function readMuteSetting() {
    try {
      return window.localStorage.getItem(MUTE_SETTING) === "1";
    } catch (e) {
      return false;
    }
  }

  // ---- a recording to play: ?replay=FILE, fetched from beside the page -------

  const replayName = params.get("replay");
  let replayText = null;

  // Resolves to whether the recording came; says why when it did not.
  function fetchReplay() {
    return fetch(new URL(replayName, window.location.href))
      .then((response) => {
        if (!response.ok) throw new Error(`${response.status} ${response.statusText}`.trim());
        return response.text();
      })
      .then((text) => {
        replayText = text;
        return true;
      })
      .catch((error) => {
        refuse(`cannot read ${replayName}: ${error.message}`);
        return false;
      });
  }

  // ---- start ---------------------------------------------------------------------

  const started = readClockParameter();
  const replayFetched = started && replayName !== null ? fetchReplay() : null;

  window.Module = {
    page: {
      present, takeKeys, waitForKey, sleep, clockSeconds, queueTone, tonesPending, toneSecondsLeft,
      announce, showEnd, waitForRestart,
      replayPart: (part) => (replayText === null ? null : part === 0 ? replayName : replayText),
    },
    preRun: [
      () => {
        if (!started) {
          addRunDependency("refused"); // never met: the game does not start
          return;
        }
        if (!replayFetched) return;
        addRunDependency("replay");
        replayFetched.then((came) => {
          if (came) removeRunDependency("replay");
        });
      },
    ],
    printErr: (text) => console.error(text),
    onAbort: (what) => showEnd(1, "", `the program stopped: ${what}`),
  };

  document.addEventListener("keydown", onKeyDown);
  // A control clicked with the mouse gives the focus back, so that Enter
  // and Space go to the game again; one reached with Tab keeps it.
  const giveFocusBack = (event) => {
    if (event.detail > 0) event.currentTarget.blur();
  };
  muteButton.addEventListener("click", (event) => {
    startAudio();
    setMuted(!muted);
    giveFocusBack(event);
  });
  screenshotButton.addEventListener("click", (event) => {
    saveScreenshot();
    giveFocusBack(event);
  });
  window.addEventListener("resize", fitCanvas);
  new ResizeObserver(fitCanvas).observe(below); // the lines under the canvas come and go
  setMuted(readMuteSetting());
  fitCanvas();
  watchPixelRatio();
})();
