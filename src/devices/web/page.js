// The page's side of the web device (src/devices/web/web_device.cpp calls
// Module.page) and everything around the picture: the game element that
// takes the keys, the keypad for touch, the layout, the controls and the
// offline copy. Loaded before the program's own bulls-cows.js, which picks
// up `Module` from here. Players read Russian; developers find the English
// details in window.bullsCows and the console.
"use strict";

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  // Like the PC keyboard buffer, keys beyond this many waiting are dropped.
  const KEYS_WAITING = PAGE_KEYS.waiting;
  // The square wave's loudness: the full swing is painful in headphones.
  const TONE_GAIN = 0.15;
  // The audio output is let go after this long without a tone, so that a
  // waiting page has no audio thread at work.
  const AUDIO_IDLE_MS = 1000;
  const LIVE_LINES_KEPT = 100;
  const LATENCIES_KEPT = 1000;
  const USAGE_STATUS = 2;
  const MUTE_SETTING = "bulls-cows-mute";
  // A recording is a short text; anything larger is not one.
  const REPLAY_MAX_BYTES = 8 * 1024 * 1024;
  // On a touch screen, below this share of the room a whole scale gives way
  // to a fraction.
  const SMALLEST_SHARE = 2 / 3;

  // Keys as the device reads them: a character (its code point), a control
  // key (its ASCII code), or a key without a character (its scan code); the
  // numbers are the program's, from the key table at the head of this
  // script (written at build time), under the browser's names of the keys.
  const KIND = PAGE_KEYS.kind;
  const { control, scan } = PAGE_KEYS;
  const CONTROL_KEYS = new Map([["Enter", control.enter], ["Backspace", control.backspace], ["Escape", control.escape]]);
  // F5 (reload), F11 (full screen) and F12 (developer tools) stay the
  // browser's: the game ignores extended keys at its menus and prompts.
  const EXTENDED_KEYS = new Map([
    ["ArrowUp", scan.up], ["ArrowDown", scan.down], ["ArrowLeft", scan.left], ["ArrowRight", scan.right],
    ["Home", scan.home], ["End", scan.end], ["PageUp", scan.page_up], ["PageDown", scan.page_down],
    ["Insert", scan.insert], ["Delete", scan.del],
    ...[1, 2, 3, 4, 6, 7, 8, 9, 10].map((n) => [`F${n}`, scan[`f${n}`]]),
  ]);
  // A tap on the picture: a key without a character (the down arrow), which
  // the menus and line input pass by and a wait for any key takes.
  const TAP_KEY = { kind: KIND.extended, value: scan.down };

  const byId = (id) => document.getElementById(id);
  const pageBox = byId("page");
  const game = byId("game");
  const canvas = byId("screen");
  const typing = byId("typing");
  const keypad = byId("keypad");
  const side = byId("side");
  const context = canvas.getContext("2d", { alpha: false });
  const live = byId("live");
  const statusLine = byId("status");
  const reportLine = byId("report");
  const againButton = byId("again");
  const muteButton = byId("mute");
  const screenshotButton = byId("screenshot");
  const menuButton = byId("menu");
  const updateLine = byId("update-line");
  const updateButton = byId("update");
  const below = byId("below");
  const englishPanel = byId("english");

  // What the tests and developers read: every tone queued, how the run
  // ended (status and the English details), and a few timings.
  const state = (window.bullsCows = {
    tones: [],
    ended: false,
    status: null,
    report: "",
    fault: "",
    presents: 0,
    keysTaken: 0,
    waiting: false,       // the game waits for a key, with nothing else to do
    anyKey: false,        // ... and any key will do
    firstPresentMs: null, // since the navigation began
    keyToPresentMs: [],   // from each key's event to the frame it changed
    scale: null,          // device pixels per game pixel
  });

  const params = new URLSearchParams(window.location.search);

  function say(text) {
    statusLine.textContent = text;
  }

  // ---- how a run ends -----------------------------------------------------------

  function endLine(report, fault) {
    if (fault && replayName !== null) return `Запись «${shownName}» не удалось воспроизвести: она повреждена или сделана другой версией игры.`;
    if (fault) return "Игра прервалась из-за сбоя страницы. Обновите страницу, чтобы начать снова.";
    if (report) return "Игра окончена с сообщением об ошибке:";
    return "Игра окончена.";
  }

  // `shown` is the line for players when the page itself has one to say.
  function showEnd(status, report, fault, shown) {
    Object.assign(state, { ended: true, status, report, fault, waiting: false });
    pageBox.classList.add("ended");
    setMenuOpen(true);
    if (fault) console.error(`bulls-cows: ${fault}`);
    say(shown || endLine(report, fault));
    reportLine.textContent = report;
    announce(statusLine.textContent); // the report itself was read as the game showed it
  }

  let restart = null;

  function waitForRestart() {
    againButton.classList.remove("unseen");
    againButton.focus();
    return new Promise((resolve) => {
      restart = resolve;
    });
  }

  againButton.addEventListener("click", () => {
    if (!restart || takeNewBuild()) return;
    Object.assign(state, { ended: false, status: null, report: "", fault: "" });
    state.tones.length = 0;
    keys.length = 0;
    say("");
    reportLine.textContent = "";
    againButton.classList.add("unseen");
    pageBox.classList.remove("ended");
    setMenuOpen(false);
    fitCanvas();
    focusGame();
    const resume = restart;
    restart = null;
    resume();
  });

  // A fault of the address or the browser: the game does not start.
  function refuse(shown, fault) {
    showEnd(USAGE_STATUS, "", fault, shown);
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
      if (!state.ended) say(firstNote());
    }
    if (latencyFrom !== null) {
      if (state.keyToPresentMs.length >= LATENCIES_KEPT) state.keyToPresentMs.shift();
      state.keyToPresentMs.push(now - latencyFrom);
      latencyFrom = null;
    }
  }

  // What the line under the picture says while the first run starts.
  function firstNote() {
    if (replayText !== null) return `Воспроизводится запись «${shownName}».`;
    return audio ? "" : "Звук — с первой нажатой клавиши.";
  }

  // ---- the layout ----------------------------------------------------------------

  // Device pixels per game pixel for a room of `width` x `height` device
  // pixels: the largest whole scale, or one CSS pixel per game pixel when
  // the page is zoomed further and that fits; a fraction that fills the
  // room where even 1 does not fit, or on a touch screen where the picture
  // would stay small.
  function scaleFor(width, height, ratio) {
    const fill = Math.min(width / WIDTH, height / HEIGHT);
    let scale = Math.max(Math.floor(fill), Math.min(ratio, fill));
    const small = scale * WIDTH < SMALLEST_SHARE * width && scale * HEIGHT < SMALLEST_SHARE * height;
    if (scale < 1 || (small && !keypad.hidden)) scale = fill;
    return Math.max(scale, 0.25);
  }

  // The ways to lay the page out, in the order of preference: the controls
  // below or beside the picture, or folded into the menu button (which,
  // without the keypad, floats in a corner and takes no room of its own).
  const LAYOUTS = [
    { beside: false, folded: false }, { beside: true, folded: false },
    { beside: false, folded: true }, { beside: true, folded: true },
  ];

  function applyLayout({ beside, folded }) {
    pageBox.classList.toggle("beside", beside);
    pageBox.classList.toggle("folded", folded);
  }

  // The picture's scale in `layout`, the controls measured at their zoomed size.
  function scaleIn(layout, ratio) {
    applyLayout(layout);
    const panel = side.getBoundingClientRect();
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const roomWidth = layout.beside ? width - panel.width : width;
    const roomHeight = layout.beside ? height : height - panel.height;
    return scaleFor(Math.floor(roomWidth * ratio), Math.floor(roomHeight * ratio), ratio);
  }

  // The controls stay in sight unless folding them gives a larger picture.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    let best = null;
    for (const layout of LAYOUTS) {
      const scale = scaleIn(layout, ratio);
      if (!best || scale > best.scale) best = { layout, scale };
    }
    applyLayout(best.layout);
    // a whole number of device pixels, four wide for every three high
    const quarters = Math.floor((WIDTH * best.scale) / 4);
    state.scale = (4 * quarters) / WIDTH;
    // Below 1:1 the browser's smooth scaling keeps every row and column in
    // the picture; at 1:1 and above each game pixel stays sharp.
    canvas.classList.toggle("smooth", state.scale < 1);
    canvas.style.width = `${(4 * quarters) / ratio}px`;
    canvas.style.height = `${(3 * quarters) / ratio}px`;
    if (!best.layout.folded) setMenuOpen(false);
    placeMenu();
    growEnglish();
  }

  // Folded, the English panel keeps one line and grows into whatever room
  // the picture and the rest leave, up to all its lines; beyond that it
  // scrolls.
  const ENGLISH_LINES = 12;
  const ENGLISH_SPARE_PX = 4;
  function growEnglish() {
    englishPanel.style.removeProperty("--room");
    if (englishPanel.hidden || !pageBox.classList.contains("folded")) return;
    const line = englishPanel.getBoundingClientRect().height;
    const height = document.documentElement.clientHeight;
    let room;
    if (keypad.hidden) room = height - canvas.getBoundingClientRect().bottom - below.getBoundingClientRect().height;
    else if (pageBox.classList.contains("beside")) room = height - side.getBoundingClientRect().height;
    else room = height - game.getBoundingClientRect().height - side.getBoundingClientRect().height;
    const grown = Math.max(line, Math.min(ENGLISH_LINES * line, line + room - ENGLISH_SPARE_PX));
    englishPanel.style.setProperty("--room", `${Math.floor(grown)}px`);
  }

  // Folded without the keypad, the menu button floats at the right: in the
  // room beside or under the picture where there is some, over its corner
  // where there is none.
  const MENU_ROOM_PX = 56; // the button's 48 and its margins
  function placeMenu() {
    game.style.marginLeft = "";
    menuButton.classList.remove("over", "under");
    if (!pageBox.classList.contains("folded") || !keypad.hidden) return;
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const picture = canvas.getBoundingClientRect();
    const spareWidth = width - picture.width;
    if (spareWidth >= MENU_ROOM_PX) {
      game.style.marginLeft = `${Math.min(spareWidth / 2, spareWidth - MENU_ROOM_PX)}px`;
    } else if (height - picture.height >= MENU_ROOM_PX) {
      menuButton.classList.add("under");
    } else {
      menuButton.classList.add("over");
    }
  }

  function setMenuOpen(open) {
    pageBox.classList.toggle("menu-open", open);
    menuButton.setAttribute("aria-expanded", String(open));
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
        say("Снимок экрана не получился.");
        console.error("bulls-cows: the canvas gave no PNG");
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
    if (!text) return;
    const line = document.createElement("p");
    line.textContent = text;
    live.append(line);
    while (live.childElementCount > LIVE_LINES_KEPT) live.firstElementChild.remove();
  }

  // ---- keys --------------------------------------------------------------------

  const keys = []; // {kind, value, at}
  let wake = null; // ends the wait for a key under way
  let latencyFrom = null; // the event time of the keys last taken

  function keyOf(name) {
    if (CONTROL_KEYS.has(name)) return { kind: KIND.control, value: CONTROL_KEYS.get(name) };
    if (EXTENDED_KEYS.has(name)) return { kind: KIND.extended, value: EXTENDED_KEYS.get(name) };
    const characters = [...name];
    if (characters.length === 1) return { kind: KIND.character, value: characters[0].codePointAt(0) };
    return null;
  }

  // Line input takes Latin letters alone: a phone's Cyrillic keyboard would
  // seem broken without a word. Said once until another key comes.
  const LATIN_ONLY = "Только латинские буквы";
  function noteLatinOnly() {
    if (statusLine.textContent === LATIN_ONLY) return;
    say(LATIN_ONLY);
    announce(LATIN_ONLY);
  }

  function pushKey(key, at) {
    if (state.ended) return;
    if (statusLine.textContent === LATIN_ONLY && !(key.kind === KIND.character && key.value > PAGE_KEYS.typed.last)) say("");
    startAudio();
    if (keys.length < KEYS_WAITING) keys.push({ ...key, at });
    if (wake) wake();
  }

  // Chords with Ctrl, Alt or the system key are the browser's (Ctrl+R,
  // Ctrl+L, ...); AltGr, which types characters, is not one of them.
  function isBrowserChord(event) {
    if (event.getModifierState && event.getModifierState("AltGraph")) return false;
    return event.ctrlKey || event.altKey || event.metaKey;
  }

  // Keys come from the game element and the system keyboard's field in it.
  // An on-screen keyboard's key without a name (Android: "Unidentified",
  // 229) brings its text in the field's input event instead.
  function takeKeyEvent(event) {
    if (event.defaultPrevented || isBrowserChord(event) || event.isComposing || event.keyCode === 229) return false;
    const key = keyOf(event.key);
    if (!key) return false;
    event.preventDefault();
    pushKey(key, event.timeStamp);
    return true;
  }

  function onKeyDown(event) {
    if (event.target === game || event.target === typing) takeKeyEvent(event);
  }

  // Keys pressed while nothing on the page has the focus go to the game.
  function onStrayKeyDown(event) {
    if (event.target === document.body && !state.ended && takeKeyEvent(event)) focusGame();
  }

  // ---- the system keyboard: its field's text goes to the game one character
  // at a time; a deletion is a Backspace. The field keeps one blank before
  // the text, so that a deletion in an "empty" field is still seen.

  const FIELD_BASE = " ";
  let sent = ""; // what the field's text has given the game since it was last cleared

  function clearField() {
    typing.value = FIELD_BASE;
    typing.setSelectionRange(FIELD_BASE.length, FIELD_BASE.length);
    sent = "";
  }

  function onFieldInput(event) {
    const value = typing.value;
    const kept = value.startsWith(FIELD_BASE);
    const text = kept ? value.slice(FIELD_BASE.length) : "";
    let same = 0;
    while (same < sent.length && same < text.length && sent[same] === text[same]) same++;
    const erased = sent.length - same + (kept ? 0 : 1);
    for (let i = 0; i < erased; i++) pushKey(keyOf("Backspace"), event.timeStamp);
    for (const ch of text.slice(same)) pushKey(ch === "\n" ? keyOf("Enter") : keyOf(ch), event.timeStamp);
    sent = text;
    if (!event.isComposing) clearField();
  }

  function openSystemKeyboard() {
    clearField();
    typing.focus({ preventScroll: true });
  }

  // ---- the keypad for touch ---------------------------------------------------------

  function showKeypad() {
    if (!keypad.hidden) return;
    keypad.hidden = false;
    fitCanvas();
  }

  // The focus stays where it is (the game, or the field with the system
  // keyboard open) while a keypad key is pressed with a finger or a mouse.
  function keepFocus(event) {
    event.preventDefault();
  }

  function onKeypadClick(event) {
    const button = event.target.closest("button");
    if (!button) return;
    if (button.id === "keyboard") {
      openSystemKeyboard();
      return;
    }
    pushKey(keyOf(button.dataset.key), event.timeStamp);
    if (document.activeElement === button) focusGame();
  }

  // A tap or a click on the picture.
  function onPictureClick(event) {
    if (event.button !== 0) return;
    pushKey(TAP_KEY, event.timeStamp);
    if (document.activeElement !== typing) focusGame();
  }

  // The focus is outlined once the player moves it with Tab.
  function onTab(event) {
    if (event.key === "Tab") document.documentElement.classList.add("tabbing");
  }

  function focusGame() {
    game.focus({ preventScroll: true });
  }

  // The game waits for any key: the screen reader hears what to press.
  function expectAnyKey() {
    state.anyKey = true;
    announce("Нажмите любую клавишу или коснитесь экрана.");
  }

  // The exit countdown runs: any key, or a tap, stays in the game.
  function expectKeyToStay() {
    state.anyKey = true;
    announce("Любая клавиша или касание оставят вас в игре; без них игра закончится.");
  }

  function takeKeys(room) {
    const taken = keys.splice(0, room);
    if (taken.length > 0) state.anyKey = false;
    state.keysTaken += taken.length;
    latencyFrom = taken.length > 0 ? taken[0].at : null;
    return taken;
  }

  // Resolves at the next key, or after `seconds` (never, when endless).
  function waitForKey(seconds) {
    if (keys.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      let cancel = null;
      state.waiting = !Number.isFinite(seconds);
      wake = () => {
        wake = null;
        state.waiting = false;
        if (cancel) cancel();
        resolve();
      };
      if (Number.isFinite(seconds)) cancel = after(seconds, wake);
    });
  }

  function sleep(seconds) {
    return new Promise((resolve) => after(seconds, resolve));
  }

  // Calls `done` after `seconds`; returns what cancels it. While the audio
  // output runs, its clock keeps the time: a hidden tab's timers are slowed
  // to a second, muted or not, and the game's pauses must not be.
  function after(seconds, done) {
    if (!audio || audio.context.state !== "running" || audio.suspending) {
      const timer = setTimeout(done, seconds * 1000);
      return () => clearTimeout(timer);
    }
    const source = new ConstantSourceNode(audio.context, { offset: 0 });
    source.connect(audio.context.destination);
    const end = audio.context.currentTime + seconds;
    audio.busyUntil = Math.max(audio.busyUntil, end);
    source.onended = () => {
      source.disconnect();
      done();
      releaseWhenQuiet();
    };
    source.start();
    source.stop(end);
    return () => {
      source.onended = null;
      source.stop();
      source.disconnect();
    };
  }

  // ---- the clock of the day: ?clock=, read by the program ------------------------

  let clockStart = null; // the first reading, and the time from there
  let clockStartedAt = null;

  function clockSeconds() {
    if (clockStart !== null) {
      if (clockStartedAt === null) clockStartedAt = performance.now();
      return (clockStart + (performance.now() - clockStartedAt) / 1000) % 86400;
    }
    const t = new Date();
    return t.getHours() * 3600 + t.getMinutes() * 60 + t.getSeconds() + t.getMilliseconds() / 1000;
  }

  function startClock(seconds) {
    clockStart = seconds;
  }

  function refuseClock(fault) {
    refuse("В адресе ?clock= ждёт секунды от полуночи, десятичным числом от 0 до 86400.", fault);
  }

  // ---- tones --------------------------------------------------------------------

  // The queue's timing runs on the page's clock, heard or not: each tone
  // starts where the one before it ends.
  const toneEnds = []; // performance.now() at the end of each queued tone
  let lastToneEnd = 0;
  let muted = false;
  let audio = null; // {context, gain, next: when the last tone ends, busyUntil: the last timer's end}
  let releaseTimer = null;
  let audioRefused = false; // the browser gave no audio output

  // Browsers allow sound only after a gesture: the first key or tap.
  function startAudio() {
    if (audio || audioRefused) return;
    let audioContext;
    try {
      audioContext = new AudioContext();
    } catch (error) {
      audioRefused = true;
      say("Звука не будет: браузер не дал его странице. Игра идёт без звука.");
      console.error(`bulls-cows: no sound (${error.message})`);
      return;
    }
    const gain = new GainNode(audioContext, { gain: muted ? 0 : TONE_GAIN });
    gain.connect(audioContext.destination);
    audio = { context: audioContext, gain, next: 0, busyUntil: 0, suspending: false };
    releaseWhenQuiet();
    if (state.presents > 0 && !state.ended && replayText === null) say("");
  }

  function releaseWhenQuiet() {
    clearTimeout(releaseTimer);
    releaseTimer = setTimeout(() => {
      const now = audio.context.currentTime;
      if (audio.next > now || audio.busyUntil > now) return;
      audio.suspending = true;
      audio.context.suspend().finally(() => {
        audio.suspending = false;
      });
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

  function showMuted(on) {
    muted = on;
    muteButton.setAttribute("aria-pressed", String(on));
    if (audio) audio.gain.gain.value = on ? 0 : TONE_GAIN;
  }

  // The setting is the browser's for this page, shared by its open tabs.
  function setMuted(on) {
    showMuted(on);
    try {
      window.localStorage.setItem(MUTE_SETTING, on ? "1" : "0");
    } catch (e) {
      // storage refused (a private window): the setting lasts for this tab only
    }
  }

  function readMuteSetting() {
    try {
      return window.localStorage.getItem(MUTE_SETTING) === "1";
    } catch (e) {
      return false;
    }
  }

  // ---- a recording to play: ?replay=FILE, from the page's folder or below -------

  const replayName = params.get("replay");
  let replayText = null;
  // Messages name the file in at most this many characters.
  const NAME_SHOWN_MAX = 40;
  const shownName = replayName === null ? null
    : [...replayName].length > NAME_SHOWN_MAX ? `${[...replayName].slice(0, NAME_SHOWN_MAX - 1).join("")}…` : replayName;

  // Why `name` may not be fetched ("" when it may): only a relative path
  // that stays in the page's folder (a leading ./ names that folder), never
  // another origin, a data: address or a way up, and no control characters.
  function replayRefusal(name) {
    const outside = `Запись для ?replay= берётся только из папки страницы или её подпапок; «${shownName}» ведёт в другое место, и она не открыта.`;
    if (name === "" || /^[a-z][a-z0-9+.-]*:/i.test(name) || /^[\\/]/.test(name) || name.includes("\\")) return outside;
    let segments;
    try {
      segments = name.replace(/^(\.\/)+/, "").split(/[?#]/)[0].split("/").map((part) => decodeURIComponent(part));
    } catch (e) {
      return outside;
    }
    if (segments.some((part) => /[\u0000-\u001f\u007f]/.test(part))) {
      return `В имени записи «${shownName}» есть управляющие знаки: такого файла быть не может, она не открыта.`;
    }
    if (segments.some((part) => part === ".." || part === "." || part === "")) return outside;
    const folder = new URL(".", window.location.href);
    const url = new URL(name, window.location.href);
    if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname)) return outside;
    return "";
  }

  // The body of `response`, up to `limit` bytes; null beyond it, the rest
  // of the download stopped by `abort`.
  async function readUpTo(response, limit, abort) {
    const declared = Number(response.headers.get("Content-Length"));
    if (declared > limit) {
      abort();
      return null;
    }
    if (!response.body) {
      const text = await response.text();
      return text.length > limit ? null : text;
    }
    const reader = response.body.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.byteLength;
      if (size > limit) {
        abort();
        return null;
      }
      parts.push(value);
    }
    return new TextDecoder().decode(await new Blob(parts).arrayBuffer());
  }

  // Resolves to whether the recording came; says why when it did not.
  async function fetchReplay() {
    const refusal = replayRefusal(replayName);
    if (refusal) {
      refuse(refusal, `?replay=${replayName}: only a file in the page's folder or below is read`);
      return false;
    }
    const download = new AbortController();
    let response;
    try {
      response = await fetch(new URL(replayName, window.location.href), { signal: download.signal });
    } catch (error) {
      refuse(`Запись «${shownName}» не загрузилась: нет связи с сервером.`, `cannot read ${replayName}: ${error.message}`);
      return false;
    }
    if (!response.ok) {
      const shown = response.status === 404 ? `Записи «${shownName}» нет в папке страницы.` : `Запись «${shownName}» не загрузилась: сервер ответил ${response.status}.`;
      refuse(shown, `cannot read ${replayName}: ${response.status} ${response.statusText}`.trim());
      return false;
    }
    const text = await readUpTo(response, REPLAY_MAX_BYTES, () => download.abort());
    if (text === null) {
      refuse(`Запись «${shownName}» больше 8 МБ: это не запись игры, она не открыта.`, `${replayName}: larger than ${REPLAY_MAX_BYTES} bytes`);
      return false;
    }
    replayText = text;
    return true;
  }

  // ---- the offline copy ---------------------------------------------------------------

  // The worker keeps this build's files for play without a network; a page
  // opened from a folder of its own (not served) simply goes without. A new
  // build, once its worker holds all of it, takes over at the player's word
  // or when the next game starts (a page not played yet starts it at once),
  // never in the middle of a game.
  let newBuild = null; // the worker of a new build, waiting

  function offerNewBuild(worker) {
    if (!navigator.serviceWorker.controller) return; // the first visit: this build is the one
    newBuild = worker;
    if (state.keysTaken === 0 && keys.length === 0 && !state.ended) {
      takeNewBuild();
      return;
    }
    updateLine.hidden = false;
    announce(updateButton.textContent);
    fitCanvas();
  }

  // Reloads the page from the new build; false when there is none.
  function takeNewBuild() {
    if (!newBuild) return false;
    navigator.serviceWorker.addEventListener("controllerchange", () => window.location.reload(), { once: true });
    newBuild.postMessage("take over");
    return true;
  }

  function watchForNewBuild(registration) {
    const follow = (worker) => {
      if (!worker) return;
      worker.addEventListener("statechange", () => {
        if (worker.state === "installed") offerNewBuild(worker);
      });
    };
    if (registration.waiting) offerNewBuild(registration.waiting);
    follow(registration.installing);
    registration.addEventListener("updatefound", () => follow(registration.installing));
    // A tab kept open for days asks again whenever it is looked at.
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "visible") registration.update().catch(() => {});
    });
  }

  function keepOfflineCopy() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("sw.js").then(watchForNewBuild, (error) => {
      console.error(`bulls-cows: no offline copy (${error.message})`);
    });
  }

  // ---- start ---------------------------------------------------------------------

  const hasWebAssembly = typeof WebAssembly === "object" && typeof WebAssembly.instantiate === "function";
  say("Загрузка…"); // said by the script: without one the page says only what <noscript> holds
  const replayFetched = hasWebAssembly && replayName !== null ? fetchReplay() : null;

  window.Module = {
    page: {
      present, takeKeys, waitForKey, sleep, clockSeconds, queueTone, tonesPending, toneSecondsLeft,
      announce, expectAnyKey, expectKeyToStay, showEnd, waitForRestart, startClock, refuseClock, focusGame, noteLatinOnly,
      clockText: () => params.get("clock"),
      replayPart: (part) => (replayText === null ? null : part === 0 ? replayName : replayText),
    },
    preRun: [
      () => {
        if (!replayFetched) return;
        addRunDependency("replay");
        replayFetched.then((came) => {
          if (came) removeRunDependency("replay");
        });
      },
    ],
    printErr: (text) => console.error(text),
    onAbort: (what) => {
      if (!state.ended) showEnd(1, "", `the program stopped: ${what}`, notLoaded(what, "Игра не загрузилась: файл bulls-cows.wasm не получен или повреждён. Обновите страницу."));
    },
  };

  // A site whose security policy forbids WebAssembly: a reload cannot help.
  const WASM_FORBIDDEN = "Политика безопасности сайта (Content-Security-Policy) запрещает странице WebAssembly, а без него игра не идёт; обновление страницы не поможет. Владельцу сайта: разрешите в ней 'wasm-unsafe-eval'.";
  let wasmRefused = false;
  document.addEventListener("securitypolicyviolation", (event) => {
    if (event.blockedURI === "wasm-eval") wasmRefused = true;
  });
  // What to say when the program did not start for `reason`: `shown`, unless the policy is why.
  function notLoaded(reason, shown) {
    return wasmRefused || /Content Security Policy|unsafe-eval/i.test(String(reason)) ? WASM_FORBIDDEN : shown;
  }

  if (!hasWebAssembly) {
    refuse("Этот браузер не умеет запускать WebAssembly, а без него игра не идёт. Откройте страницу в свежем браузере.", "no WebAssembly in this browser");
  }

  // The program's .wasm that did not come: its loader leaves the failed
  // fetch unhandled.
  window.addEventListener("unhandledrejection", (event) => {
    if (state.presents === 0 && !state.ended) {
      showEnd(1, "", `the program did not load: ${event.reason}`, notLoaded(event.reason, "Игра не загрузилась: файл bulls-cows.wasm не получен. Обновите страницу."));
    }
  });
  // A file of the page that did not load (the program's script).
  window.addEventListener("error", (event) => {
    if (event.target instanceof HTMLScriptElement && !state.ended) {
      showEnd(1, "", `cannot load ${event.target.src}`, "Игра не загрузилась: файл bulls-cows.js не получен. Обновите страницу.");
    }
  }, true);

  // The help is read with the label when the page loads; the focus given
  // back after a control brings the short label alone.
  game.addEventListener("blur", () => game.removeAttribute("aria-describedby"), { once: true });
  game.addEventListener("keydown", onKeyDown);
  document.addEventListener("keydown", onStrayKeyDown);
  document.addEventListener("keydown", onTab);
  typing.addEventListener("input", onFieldInput);
  typing.addEventListener("compositionend", onFieldInput);
  canvas.addEventListener("click", onPictureClick);
  keypad.addEventListener("pointerdown", keepFocus);
  keypad.addEventListener("mousedown", keepFocus);
  keypad.addEventListener("click", onKeypadClick);
  // A control used by mouse, touch or keyboard gives the focus back to the
  // game, so that the next keys are the game's again.
  muteButton.addEventListener("click", () => {
    startAudio();
    setMuted(!muted);
    focusGame();
  });
  screenshotButton.addEventListener("click", () => {
    saveScreenshot();
    focusGame();
  });
  updateButton.addEventListener("click", takeNewBuild);
  menuButton.addEventListener("click", () => {
    setMenuOpen(!pageBox.classList.contains("menu-open"));
    focusGame();
  });
  // A control used in the open menu folds it again (the ended game's offer stays).
  below.addEventListener("click", (event) => {
    if (event.target.closest("button") && !state.ended) setMenuOpen(false);
  });
  // A touch anywhere shows the keypad: this device may have no keyboard.
  window.addEventListener("pointerdown", (event) => {
    if (event.pointerType === "touch") showKeypad();
  }, { capture: true, passive: true });
  if (window.matchMedia("(pointer: coarse)").matches) keypad.hidden = false;
  window.addEventListener("storage", (event) => {
    if (event.key === MUTE_SETTING) showMuted(event.newValue === "1");
  });
  window.addEventListener("resize", fitCanvas);
  showMuted(readMuteSetting());
  clearField();
  fitCanvas();
  watchPixelRatio();
  focusGame();
  keepOfflineCopy();
})();
