// The page in a real browser (headless chromium through the DevTools
// protocol), checked against the headless device: the same keys must give
// the same pixels, tones and endings.
//   node tests/web/page_test.js BULLS_COWS   (the native program, for the headless dumps)
"use strict";

const assert = require("node:assert/strict");
const { execFileSync, spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { after, before, test } = require("node:test");
const lib = require("./lib.js");

const GAME = process.argv[2];
const REPLAYS = path.join(lib.ROOT, "tests", "replays");
const SCREEN_TIMEOUT_MS = 10000;
const REPLAY_TIMEOUT_MS = 120000;
const BEEP_HZ = 799.7;
const BEEP_SECONDS = 0.2472;

if (!GAME || !fs.existsSync(GAME)) lib.fail("usage: page_test.js BULLS_COWS (the native program)");

const dumps = fs.mkdtempSync(path.join(os.tmpdir(), "bulls-cows-web-"));
let server;
let chromium;

// Runs a headless key script; its `dump NAME` screens land in the dump folder.
function headless(name, lines, options = []) {
  const dir = path.join(dumps, name);
  fs.mkdirSync(dir);
  fs.writeFileSync(path.join(dir, "keys.txt"), lines.join("\n") + "\n");
  execFileSync(GAME, ["--headless", ...options, "--keys", path.join(dir, "keys.txt"), "--dump", dir]);
  return `dumps/${name}`;
}

// The English section of the headless text dump `url` (.../NAME.txt).
function englishOf(url) {
  const dump = fs.readFileSync(path.join(dumps, url.replace(/^dumps\//, "")), "utf8");
  return dump.slice(dump.indexOf("-- English --\n") + "-- English --\n".length);
}

before(async () => {
  server = await lib.serve({ "/dumps/": dumps + path.sep, "/replays/": REPLAYS + path.sep });
  chromium = await lib.launch();
});

after(async () => {
  if (chromium) await chromium.close();
  if (server) await server.close();
  fs.rmSync(dumps, { recursive: true, force: true });
});

// ---- driving the page ------------------------------------------------------------

const NAMED_KEYS = new Map([
  ["Enter", 13], ["Backspace", 8], ["Escape", 27], ["Tab", 9],
  ["ArrowUp", 38], ["ArrowDown", 40], ["ArrowLeft", 37], ["ArrowRight", 39],
  ["Home", 36], ["End", 35], ["PageUp", 33], ["PageDown", 34], ["Insert", 45], ["Delete", 46],
  ...[1, 2, 3, 4, 6, 7, 8, 9, 10].map((n) => [`F${n}`, 111 + n]),
]);

// One key pressed and released, as the keyboard would send it.
async function press(client, key) {
  if (NAMED_KEYS.has(key)) {
    const code = NAMED_KEYS.get(key);
    const text = key === "Enter" ? "\r" : undefined;
    await client.send("Input.dispatchKeyEvent", { type: text ? "keyDown" : "rawKeyDown", key, code: key, windowsVirtualKeyCode: code, text });
    await client.send("Input.dispatchKeyEvent", { type: "keyUp", key, code: key, windowsVirtualKeyCode: code });
    return;
  }
  await client.send("Input.dispatchKeyEvent", { type: "keyDown", key, text: key, unmodifiedText: key });
  await client.send("Input.dispatchKeyEvent", { type: "keyUp", key });
}

async function typeLine(client, text) {
  for (const ch of text) await press(client, ch);
  await press(client, "Enter");
}

async function open(query = "", viewport = undefined) {
  const { page, errors } = await lib.openPage(chromium.browser, server.url, query, viewport);
  return { page, errors, client: await page.createCDPSession() };
}

// How many pixels of the canvas differ from the headless PNG at `url` (a
// 640x400 text screen stands in the middle, black around it).
function screenDifference(page, url) {
  return page.evaluate(async (pngUrl) => {
    const response = await fetch(pngUrl);
    const bitmap = await createImageBitmap(await response.blob(), { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const expected = new OffscreenCanvas(640, 480).getContext("2d");
    expected.fillStyle = "#000";
    expected.fillRect(0, 0, 640, 480);
    expected.drawImage(bitmap, 0, (480 - bitmap.height) / 2);
    const want = expected.getImageData(0, 0, 640, 480).data;
    const have = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
    let count = 0;
    let first = null;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
        if (first === null) first = { x: (i / 4) % 640, y: Math.floor(i / 4 / 640) };
        count++;
      }
    }
    return { count, first };
  }, server.url + url);
}

// Waits for the canvas to show the headless screen; says how far it is off.
async function expectScreen(page, url, timeout = SCREEN_TIMEOUT_MS) {
  const until = Date.now() + timeout;
  for (;;) {
    const difference = await screenDifference(page, url);
    if (difference.count === 0) return;
    if (Date.now() > until) {
      const where = `${difference.first.x},${difference.first.y}`;
      assert.fail(`the canvas differs from ${url} in ${difference.count} pixels (the first at ${where})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A click on the control `id`, through the menu when the page has folded it there.
async function clickControl(page, id) {
  if (await page.$eval("#page", (p) => p.classList.contains("folded") && !p.classList.contains("menu-open"))) await page.click("#menu");
  await page.click(`#${id}`);
}

const pageState = (page) => page.evaluate(() => window.bullsCows);
const liveLines = (page) => page.evaluate(() => [...document.querySelectorAll("#live p")].map((p) => p.textContent));

// ---- the cases ----------------------------------------------------------------------

test("the main menu and the about page are the headless device's pixels", async () => {
  const dir = headless("about", ["dump menu", "type 2", "dump about"]);
  const { page, client, errors } = await open();
  await expectScreen(page, `${dir}/menu.png`);
  await press(client, "2");
  await expectScreen(page, `${dir}/about.png`);
  assert.deepEqual(errors, []);
  await page.close();
});

// The keys the page hands the game from here on, each as [kind, value],
// the kind by its name in the page's key table.
function noteKeysHanded(page) {
  return page.evaluate(() => {
    const kinds = new Map(Object.entries(PAGE_KEYS.kind).map(([name, kind]) => [kind, name]));
    const take = window.Module.page.takeKeys;
    window.keysHanded = [];
    window.Module.page.takeKeys = (room) => {
      const keys = take(room);
      window.keysHanded.push(...keys.map((key) => [kinds.get(key.kind), key.value]));
      return keys;
    };
  });
}

// The browser's keys without a character and the PC's scan codes the game gets for them.
const SCAN_CODES = [
  ["ArrowUp", 72], ["ArrowDown", 80], ["ArrowLeft", 75], ["ArrowRight", 77], ["Home", 71], ["End", 79],
  ["PageUp", 73], ["PageDown", 81], ["Insert", 82], ["Delete", 83],
  ["F1", 59], ["F2", 60], ["F3", 61], ["F4", 62], ["F6", 64], ["F7", 65], ["F8", 66], ["F9", 67], ["F10", 68],
];

test("keys without a character reach the game with their scan codes and do nothing at the main menu", async () => {
  const dir = headless("menu-keys", ["dump menu", "key f1", "key down", "key home", "key pgup", "key del", "type 2", "dump about"]);
  const { page, client } = await open();
  await expectScreen(page, `${dir}/menu.png`);
  const before = await pageState(page);
  await noteKeysHanded(page);
  for (const [key] of SCAN_CODES) await press(client, key);
  await page.click("#screen"); // a tap: the down arrow
  const handed = await page.waitForFunction((n) => window.keysHanded.length >= n && window.keysHanded, {}, SCAN_CODES.length + 1);
  assert.deepEqual(await handed.jsonValue(), [...SCAN_CODES.map(([, code]) => ["extended", code]), ["extended", 80]]);
  // like the PC keyboard buffer, the page keeps 64 keys waiting and drops the rest
  await settled(page);
  const taken = (await pageState(page)).keysTaken;
  await page.evaluate(() => {
    const game = document.getElementById("game");
    for (let i = 0; i < 70; i++) game.dispatchEvent(new KeyboardEvent("keydown", { key: "F1", cancelable: true, bubbles: true }));
  });
  await page.waitForFunction((n) => window.bullsCows.keysTaken >= n, {}, taken + 64);
  await settled(page);
  assert.equal((await pageState(page)).keysTaken, taken + 64);
  assert.equal((await pageState(page)).presents, before.presents, "an extended key changed the screen");
  await expectScreen(page, `${dir}/menu.png`, 0);
  await press(client, "2");
  await expectScreen(page, `${dir}/about.png`);
  await page.close();
});

test("the browser keeps its own keys; the game's keys are taken from it and handed over as their codes", async () => {
  const { page } = await open();
  await noteKeysHanded(page);
  // what the game gets: a control key's ASCII code, a character's code point, a scan code
  const cases = [
    { key: "F5" }, { key: "F11" }, { key: "F12" }, { key: "r", ctrlKey: true }, { key: "l", ctrlKey: true },
    { key: "Tab" }, { key: "Shift" },
    { key: "F1", handed: ["extended", 59] }, { key: "ArrowDown", handed: ["extended", 80] },
    { key: "Backspace", handed: ["control", 8] }, { key: "Enter", handed: ["control", 13] },
    { key: "Escape", handed: ["control", 27] }, { key: "5", handed: ["character", 0x35] },
    { key: "ж", handed: ["character", 0x436] },
  ];
  const seen = await page.evaluate((list) => list.map(({ key, ctrlKey }) => {
    const event = new KeyboardEvent("keydown", { key, ctrlKey: Boolean(ctrlKey), cancelable: true, bubbles: true });
    document.getElementById("game").dispatchEvent(event);
    return event.defaultPrevented;
  }), cases);
  cases.forEach((c, i) => assert.equal(seen[i], Boolean(c.handed), `${c.ctrlKey ? "Ctrl+" : ""}${c.key}`));
  const handed = cases.filter((c) => c.handed).map((c) => c.handed);
  const got = await page.waitForFunction((n) => window.keysHanded.length >= n && window.keysHanded, {}, handed.length);
  assert.deepEqual(await got.jsonValue(), handed);
  // Enter and Space on a control are the control's
  const onButton = await page.evaluate(() => ["Enter", " ", "5"].map((key) => {
    const event = new KeyboardEvent("keydown", { key, cancelable: true, bubbles: true });
    document.getElementById("mute").dispatchEvent(event);
    return event.defaultPrevented;
  }));
  assert.deepEqual(onButton, [false, false, false]);
  await page.close();
});

test("a typed name and digits reach line input, and each prompt is read out as it waits", async () => {
  const dir = headless("registration", [
    "type 1", "dump levels", "type 1", "dump name", "line Petya", "line 9", "line 8", "type 1", "dump digits",
  ]);
  const { page, client } = await open();
  await press(client, "1");
  await expectScreen(page, `${dir}/levels.png`);
  await press(client, "1");
  await expectScreen(page, `${dir}/name.png`);
  const prompt = "С кем же я сегодня играю? Введите имя (свое!):?";
  await page.waitForFunction((text) => [...document.querySelectorAll("#live p")].some((p) => p.textContent === text), {}, prompt);
  for (const ch of "Pety ") await press(client, ch);
  await press(client, "Backspace");
  await typeLine(client, "a");
  await typeLine(client, "9");
  await typeLine(client, "8");
  await press(client, "1");
  await expectScreen(page, `${dir}/digits.png`);
  const lines = await liveLines(page);
  // each prompt once as it waits, each character as it is typed or erased,
  // and the answer not again when it completes the line
  const heard = [prompt, "P", "e", "t", "y", "пробел", "стёрто пробел", "a",
    "А теперь,пожалуйста,скажите Ваше число:", "Первая цифра:?", "9",
    "Вторая цифра:?", "8", "Третья цифра:?", "1"];
  assert.deepEqual(lines.slice(lines.indexOf(prompt)), heard);
  assert.equal(await page.$eval("#live", (e) => e.getAttribute("aria-live")), "polite");
  await page.close();
});

test("a Cyrillic letter where line input takes Latin letters alone gets a note, the game unchanged", async () => {
  const dir = headless("latin-only", ["type 1", "type 1", "line Petya", "dump digits"]);
  const { page, client } = await open();
  await press(client, "1");
  await press(client, "1");
  await settled(page);
  const note = "Только латинские буквы";
  for (const ch of "жж") await press(client, ch);
  await page.waitForFunction((text) => document.getElementById("status").textContent === text, {}, note);
  await typeLine(client, "Petya");
  await expectScreen(page, `${dir}/digits.png`);
  assert.equal(await page.$eval("#status", (p) => p.textContent), "");
  assert.equal((await liveLines(page)).filter((line) => line === note).length, 1);
  await page.close();
});

test("the countdown sounds 8 tones and the farewell ends the run with status 0", async () => {
  const dir = headless("farewell", ["type 3", "wait 10", "dump farewell"]);
  const { page, client } = await open();
  await press(client, "3");
  await expectScreen(page, `${dir}/farewell.png`);
  await press(client, "x");
  await page.waitForFunction(() => window.bullsCows.ended, { timeout: SCREEN_TIMEOUT_MS });
  const state = await pageState(page);
  assert.equal(state.status, 0);
  assert.equal(state.tones.length, 8);
  for (const tone of state.tones) {
    assert.ok(Math.abs(tone.frequency - BEEP_HZ) < 0.05, `a tone of ${tone.frequency} Hz`);
    assert.ok(Math.abs(tone.seconds - BEEP_SECONDS) < 0.00005, `a tone of ${tone.seconds} s`);
  }
  await expectScreen(page, `${dir}/farewell.png`, 0);
  assert.ok(await page.$eval("#again", (b) => !b.classList.contains("unseen")), "no offer to play again");
  assert.equal(await page.$eval("#status", (p) => p.textContent), "Игра окончена.");
  await page.click("#again");
  await page.waitForFunction(() => !window.bullsCows.ended && window.bullsCows.tones.length === 0);
  assert.equal(await page.evaluate(() => document.activeElement.id), "game", "the focus stayed on the control");
  await expectScreen(page, `${headless("again", ["dump menu"])}/menu.png`);
  await page.close();
});

test("queued tones are scheduled back to back, one square wave each, from the first key on", async () => {
  const page = await chromium.browser.newPage();
  // Notes what every audio source is told, before the page's own script runs.
  await page.evaluateOnNewDocument(() => {
    window.scheduled = [];
    const { start, stop } = AudioScheduledSourceNode.prototype;
    AudioScheduledSourceNode.prototype.start = function (when) {
      window.scheduled.push({ type: this.type, frequency: this.frequency.value, start: when });
      return start.call(this, when);
    };
    AudioScheduledSourceNode.prototype.stop = function (when) {
      window.scheduled[window.scheduled.length - 1].stop = when;
      return stop.call(this, when);
    };
  });
  await page.goto(server.url, { waitUntil: "load" });
  await page.waitForFunction(() => window.bullsCows.presents > 0);
  const queue = () => page.evaluate((hz, s) => [1, 2, 3].forEach(() => window.Module.page.queueTone(hz, s)), BEEP_HZ, BEEP_SECONDS);
  await queue();
  assert.equal((await page.evaluate(() => window.scheduled)).length, 0, "a tone sounded before any key");
  await press(await page.createCDPSession(), "F1");
  await queue();
  const sources = await page.evaluate(() => window.scheduled);
  assert.equal(sources.length, 3);
  sources.forEach((source, i) => {
    assert.equal(source.type, "square");
    assert.ok(Math.abs(source.frequency - BEEP_HZ) < 0.001, `${source.frequency} Hz`);
    assert.ok(Math.abs(source.stop - source.start - BEEP_SECONDS) < 1e-9, `${source.stop - source.start} s`);
    if (i > 0) assert.equal(source.start, sources[i - 1].stop, "a gap between two queued tones");
  });
  assert.equal(await page.evaluate(() => window.Module.page.tonesPending()), 6);
  await page.close();
});

// A game recorded on the headless device up to the middle of the board:
// level 3, the player's number, the toss and two turns.
const BOARD_GAME = [
  "wait 1", "type 1", "wait 0.5", "type 3", "wait 1", "line Petya", "line 9", "wait 0.3", "line 8", "line 1",
  "line 2", "type k", "wait 0.6", "type 1", "wait 0.5", "key right", "wait 0.5", "line 1", "line 1", "line 1",
  "line 1", "line 11", "line 9", "line 8", "line 7", "line 6", "line 2",
];

test("a recording played with ?replay= ends on the pixels, status and report of --replay", async () => {
  const recorded = path.join(dumps, "board.replay");
  const keys = path.join(dumps, "board.keys");
  fs.writeFileSync(keys, BOARD_GAME.join("\n") + "\n");
  execFileSync(GAME, ["--headless", "--keys", keys, "--record", recorded]);
  const cases = [
    { file: recorded, url: "dumps/board.replay" }, // stopped on the board
    { file: path.join(REPLAYS, "loss.replay"), url: "replays/loss.replay" }, // ended by the error report
    { file: path.join(REPLAYS, "win.replay"), url: "replays/win.replay" }, // every other screen, to the farewell
  ];
  for (const { file, url } of cases) {
    const dir = path.join(dumps, `replay-${path.basename(file)}`);
    fs.mkdirSync(dir);
    const native = spawnSync(GAME, ["--replay", file, "--headless", "--dump", dir], { encoding: "utf8" });
    const report = native.stderr.replace(/\n$/, "");
    const { page } = await open(`?replay=${url}`);
    await page.waitForFunction(() => window.bullsCows.ended, { timeout: REPLAY_TIMEOUT_MS });
    const state = await pageState(page);
    assert.equal(state.fault, "", url);
    assert.equal(state.status, native.status, url);
    assert.equal(state.report, report, url);
    assert.equal(await page.$eval("#report", (p) => p.textContent), report, url);
    if (report) assert.equal((await liveLines(page)).filter((line) => line.includes(report.trim())).length, 1, `${url}: the report read out`);
    await expectScreen(page, `dumps/${path.basename(dir)}/screen.png`, 0);
    await page.close();
  }
});

test("a recording that cannot be fetched or read, or a clock not in decimal seconds, is said in Russian", async () => {
  fs.writeFileSync(path.join(dumps, "damaged.replay"), "bulls-cows replay 1\nkey 0 49\n");
  fs.writeFileSync(path.join(dumps, "huge.replay"), Buffer.alloc(8 * 1024 * 1024 + 1, 0x20));
  const cases = [
    { query: "?replay=replays/none.replay", says: /^Записи «replays\/none\.replay» нет в папке страницы\.$/, fault: /404/ },
    { query: "?replay=dumps/damaged.replay", says: /^Запись «dumps\/damaged\.replay» не удалось воспроизвести/, fault: /^dumps\/damaged\.replay: line 2: / },
    { query: "?replay=dumps/huge.replay", says: /^Запись «dumps\/huge\.replay» больше 8 МБ/, fault: /larger than/ },
    { query: "?replay=./dumps/damaged.replay", says: /^Запись «\.\/dumps\/damaged\.replay» не удалось воспроизвести/, fault: /: line 2: / },
    { query: `?replay=${"a".repeat(3000)}.replay`, says: new RegExp(`^Записи «${"a".repeat(39)}…» нет в папке страницы\\.$`), fault: /404/ },
    { query: "?replay=game.replay%00.txt", says: /^В имени записи «game\.replay\u0000\.txt» есть управляющие знаки/, fault: /only a file/ },
    { query: "?clock=86400.5", says: /^В адресе \?clock= ждёт секунды от полуночи/, fault: /^--clock takes seconds/ },
    { query: "?clock=0x10", says: /^В адресе \?clock=/, fault: /^--clock/ },
    { query: "?clock=0b101", says: /^В адресе \?clock=/, fault: /^--clock/ },
    { query: "?clock=%2010", says: /^В адресе \?clock=/, fault: /^--clock/ },
  ];
  for (const { query: address, says, fault } of cases) {
    const query = address.length > 80 ? `${address.slice(0, 80)}…` : address; // for the messages
    const { page } = await open(address);
    await page.waitForFunction(() => window.bullsCows.ended);
    assert.match(await page.$eval("#status", (p) => p.textContent), says, query);
    const state = await pageState(page);
    assert.match(state.fault, fault, query);
    assert.ok(state.status !== 0, query);
    assert.equal(state.presents, 0, `${query}: the game started`);
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth), `${query}: the page scrolls`);
    await page.close();
  }
  // the clock of --clock: decimal seconds, fractions and exponents too
  for (const clock of ["43200", "43200.5", "4.32e4", "0"]) {
    const { page } = await open(`?clock=${clock}`);
    assert.equal((await pageState(page)).ended, false, clock);
    await page.close();
  }
});

test("the English toggle shows the panel with the headless device's English, and the page keeps the setting", async () => {
  const dir = headless("english", ["dump menu", "type 1", "dump levels"], ["--english"]);
  const { page, client, errors } = await open();
  const panel = () =>
    page.evaluate(() => {
      const p = document.getElementById("english");
      const t = document.getElementById("english-toggle");
      return { hidden: p.hidden, lang: p.lang, text: p.textContent, pressed: t.getAttribute("aria-pressed") };
    });
  assert.deepEqual(await panel(), { hidden: true, lang: "en", text: englishOf(`${dir}/menu.txt`), pressed: "false" });
  await clickControl(page, "english-toggle");
  assert.equal(await page.evaluate(() => document.activeElement.id), "game");
  assert.deepEqual(await panel(), { hidden: false, lang: "en", text: englishOf(`${dir}/menu.txt`), pressed: "true" });
  await expectScreen(page, `${dir}/menu.png`, 0);
  await press(client, "1");
  await expectScreen(page, `${dir}/levels.png`);
  assert.equal((await panel()).text, englishOf(`${dir}/levels.txt`));
  // The live region goes on reading the game in Russian.
  assert.ok((await liveLines(page)).includes("Выберите уровень игры:"));
  // The setting outlives the page: shown after a reload, hidden after one more click and a reload.
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.bullsCows.presents > 0);
  assert.equal((await panel()).hidden, false);
  // shown, the panel is a polite live region, and the game's description at load has the English help too
  assert.equal(await page.$eval("#english", (p) => p.getAttribute("aria-live")), "polite");
  const described = await page.$eval("#game", (g) => g.getAttribute("aria-describedby").split(" ").map((id) => document.getElementById(id).lang || "ru"));
  assert.deepEqual(described, ["ru", "en"]);
  await clickControl(page, "english-toggle");
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.bullsCows.presents > 0);
  assert.deepEqual(await panel(), { hidden: true, lang: "en", text: englishOf(`${dir}/menu.txt`), pressed: "false" });
  assert.deepEqual(errors, []);
  await page.close();
});

test("the screenshot control downloads the canvas as a 640 x 480 PNG and gives the focus back", async () => {
  const { page } = await open();
  const folder = path.join(dumps, "downloads");
  fs.mkdirSync(folder);
  const client = await page.createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  await clickControl(page, "screenshot");
  // a control clicked with the mouse gives the focus back: Enter and Space stay the game's
  assert.equal(await page.evaluate(() => document.activeElement.id), "game");
  const until = Date.now() + SCREEN_TIMEOUT_MS;
  let files = [];
  while (Date.now() < until && !(files = fs.readdirSync(folder)).some((f) => f.endsWith(".png"))) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const name = files.find((f) => f.endsWith(".png"));
  assert.match(name || "", /^bulls-cows-\d{8}-\d{6}\.png$/);
  const png = fs.readFileSync(path.join(folder, name));
  assert.equal(png.readUInt32BE(16), 640);
  assert.equal(png.readUInt32BE(20), 480);
  await page.close();
});

// ---- the page for everyone: touch, screen readers, any window, offline ------------------

const PHONE = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PHONE_LANDSCAPE = { width: 640, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

const lastLine = async (page) => (await liveLines(page)).at(-1) || "";

// Waits until the game sits waiting for a key.
function settled(page) {
  return page.waitForFunction(() => window.bullsCows.waiting || window.bullsCows.ended, { timeout: SCREEN_TIMEOUT_MS });
}

// One tap on the centre of `selector`, as a finger gives it.
async function tap(page, selector) {
  await settled(page);
  const box = await (await page.$(selector)).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

const tapKey = (page, key) => tap(page, `#keypad [data-key="${key}"]`);

async function tapLine(page, keysOfLine) {
  for (const key of keysOfLine) await tapKey(page, key);
  await tapKey(page, "Enter");
}

test("a whole game by taps alone on a phone, from the main menu to the farewell", async () => {
  const { page, errors } = await open("", PHONE);
  const client = await page.createCDPSession();
  assert.ok(await page.$eval("#keypad", (k) => !k.hidden), "no keypad on a touch screen");
  await tapKey(page, "1"); // the level menu
  await tapKey(page, "3"); // four turns
  await page.waitForFunction(() => window.bullsCows.waiting && document.querySelector("#live p:last-child").textContent.includes("Введите имя"));
  // the name through the system keyboard: its text comes in input events only
  await tap(page, "#keyboard");
  assert.equal(await page.evaluate(() => document.activeElement.id), "typing");
  await client.send("Input.insertText", { text: "Petya" });
  await tapKey(page, "Enter");
  for (const digit of ["1", "2", "3", "4"]) await tapLine(page, [digit]);
  await tap(page, "#screen"); // the number accepted: any key
  await page.waitForFunction(() => document.querySelector("#live").textContent.includes("Орел или решка"));
  await tapKey(page, "1");
  await tap(page, "#screen"); // the toss told: any key
  // The turns: digits for the player's guesses, 0 for every reply, a tap
  // on the picture at the ending; then the exit countdown and the farewell.
  for (let steps = 0; ; steps++) {
    assert.ok(steps < 200, "the game does not end");
    await settled(page);
    const line = await lastLine(page);
    const anyKey = await page.evaluate(() => window.bullsCows.anyKey);
    if (/цифру:\?$/.test(line)) await tapLine(page, [String(5 + ["первую", "вторую", "третью", "четвертую"].findIndex((w) => line.includes(w)))]);
    else if (line.startsWith("Ну,и что же я угадал")) await tapLine(page, ["0"]);
    else if (anyKey) await tap(page, "#screen");
    else break; // the main menu again
  }
  await page.waitForFunction(() => document.querySelector("#live").textContent.includes("Начать Игру"));
  await tapKey(page, "3");
  await page.waitForFunction(() => window.bullsCows.anyKey, { timeout: SCREEN_TIMEOUT_MS });
  await tap(page, "#screen");
  await page.waitForFunction(() => window.bullsCows.ended, { timeout: SCREEN_TIMEOUT_MS });
  const state = await pageState(page);
  assert.equal(state.status, 0);
  assert.equal(state.fault, "");
  assert.equal(await page.$eval("#status", (p) => p.textContent), "Игра окончена.");
  assert.deepEqual(errors, []);
  await page.close();
});

test("the picture fills phones, small windows and large screens, never cut off", async () => {
  const cases = [
    { name: "phone, portrait", viewport: PHONE, widthShare: 0.9 },
    // the keypad's 48-pixel keys, 8 apart, take a quarter of the width beside the picture
    { name: "phone, landscape", viewport: PHONE_LANDSCAPE, heightShare: 0.85 },
    { name: "500 x 400", viewport: { width: 500, height: 400, deviceScaleFactor: 1 } },
    { name: "1080p", viewport: { width: 1920, height: 960, deviceScaleFactor: 1 }, scale: 2 },
    { name: "1080p at 150 %", viewport: { width: 1280, height: 640, deviceScaleFactor: 1.5 }, heightShare: 0.9 },
    { name: "4K at 200 %", viewport: { width: 1920, height: 1000, deviceScaleFactor: 2 }, scale: 4 },
    { name: "tablet", viewport: { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, widthShare: 0.8 },
    { name: "touch screen at ratio 1", viewport: { width: 1000, height: 1400, deviceScaleFactor: 1, isMobile: true, hasTouch: true }, widthShare: 0.9 },
    { name: "desktop at ratio 1", viewport: { width: 1200, height: 900, deviceScaleFactor: 1 }, scale: 1 },
  ];
  for (const { name, viewport, widthShare, heightShare, scale } of cases) {
    const { page } = await open("", viewport);
    const box = await page.$eval("#screen", (c) => c.getBoundingClientRect().toJSON());
    assert.ok(box.left >= 0 && box.top >= 0, `${name}: the picture starts at ${box.left}, ${box.top}`);
    assert.ok(box.right <= viewport.width + 0.5 && box.bottom <= viewport.height + 0.5, `${name}: the picture ends at ${box.right}, ${box.bottom}`);
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${name}: ${box.width} x ${box.height}`);
    if (widthShare) assert.ok(box.width >= widthShare * viewport.width, `${name}: ${box.width} wide`);
    if (heightShare) assert.ok(box.height >= heightShare * viewport.height, `${name}: ${box.height} high`);
    if (scale) assert.equal(await page.evaluate(() => window.bullsCows.scale), scale, name);
    // the end lines have their room: the picture stays where it is
    await page.evaluate(() => window.Module.page.showEnd(1, "Runtime error 006 at pgm-ctr: 0000000C", ""));
    assert.deepEqual(await page.$eval("#screen", (c) => c.getBoundingClientRect().toJSON()), box, `${name}: the picture moved`);
    await page.close();
  }
});

// The picture's size in device pixels and whether the page scrolls.
const pictureSize = (page) => page.evaluate(() => {
  const box = document.getElementById("screen").getBoundingClientRect();
  const root = document.documentElement;
  return {
    width: box.width * window.devicePixelRatio,
    scrolls: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight,
  };
});

test("zoomed in, the picture is never smaller than at 100 % and nothing scrolls", async () => {
  for (const [width, height] of [[1360, 768], [1280, 800], [800, 600], [320, 240]]) {
    let unzoomed = null;
    for (const zoom of [1, 2, 4]) {
      const { page } = await open("", { width: width / zoom, height: height / zoom, deviceScaleFactor: zoom });
      const { width: shown, scrolls } = await pictureSize(page);
      const name = `${width} x ${height} at ${zoom * 100} %`;
      unzoomed ??= shown;
      assert.ok(shown >= unzoomed, `${name}: ${shown} device pixels wide, ${unzoomed} at 100 %`);
      assert.ok(!scrolls, `${name}: the page scrolls`);
      await page.close();
    }
  }
});

// Every control and key in sight: at least 48 x 48 CSS pixels, 8 apart.
async function assertFingerSized(page, name) {
  const boxes = await page.$$eval("button", (buttons) => buttons.filter((b) => b.checkVisibility())
    .map((b) => ({ id: b.id || b.dataset.key, ...b.getBoundingClientRect().toJSON() })));
  assert.ok(boxes.length > 0, name);
  for (const [i, a] of boxes.entries()) {
    assert.ok(a.width >= 48 && a.height >= 48, `${name}: ${a.id} is ${a.width} x ${a.height}`);
    for (const b of boxes.slice(i + 1)) {
      const apart = Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
      assert.ok(apart >= 7.99, `${name}: ${a.id} and ${b.id} are ${apart} apart`);
    }
  }
}

test("controls and keys are finger-sized, a tapped key does not stay lit, a pressed toggle is marked", async () => {
  for (const viewport of [PHONE, PHONE_LANDSCAPE, { width: 1024, height: 768, deviceScaleFactor: 1 }]) {
    const { page } = await open("", viewport);
    const name = `${viewport.width} x ${viewport.height}`;
    await assertFingerSized(page, name);
    if (await page.$eval("#page", (p) => p.classList.contains("folded"))) {
      await page.click("#menu");
      await assertFingerSized(page, `${name}, the menu open`);
    }
    await page.close();
  }
  const { page } = await open("", PHONE);
  const background = (key) => page.$eval(`#keypad [data-key="${key}"]`, (b) => getComputedStyle(b).backgroundColor);
  await tapKey(page, "5");
  assert.equal(await background("5"), await background("6"), "the tapped key stays lit");
  const client = await page.createCDPSession();
  await client.send("Emulation.setEmulatedMedia", { features: [{ name: "forced-colors", value: "active" }] });
  assert.ok(await page.evaluate(() => window.matchMedia("(forced-colors: active)").matches));
  const marks = {};
  for (let i = 0; i < 2; i++) {
    await clickControl(page, "mute");
    const [pressed, mark] = await page.$eval("#mute", (b) => [b.getAttribute("aria-pressed"), getComputedStyle(b, "::before").content]);
    marks[pressed] = mark;
  }
  assert.deepEqual(marks, { true: '"✓ " / ""', false: "none" });
  await page.close();
});

test("the English panel leaves phones and desktop windows the picture they had without it", async () => {
  const desktop = (width, height) => ({ width, height, deviceScaleFactor: 1 });
  for (const viewport of [PHONE, PHONE_LANDSCAPE, desktop(1024, 768), desktop(800, 600)]) {
    const name = `${viewport.width} x ${viewport.height}`;
    const { page } = await open("", viewport);
    const without = await pictureSize(page);
    await clickControl(page, "english-toggle");
    assert.deepEqual(await pictureSize(page), without, name);
    const panel = await page.$eval("#english", (e) => e.getBoundingClientRect().toJSON());
    assert.ok(panel.height >= 15 && panel.bottom <= viewport.height, `${name}: the panel at ${panel.top}, ${panel.height} high`);
    await clickControl(page, "english-toggle");
    await page.close();
  }
});

test("the picture keeps every row: sharp at 1:1 in a 640 x 480 window, smooth below 1:1", async () => {
  const { page } = await open("", { width: 640, height: 480, deviceScaleFactor: 1 });
  // what floats over the picture's corner and foot is left out of the screenshot
  await page.$$eval("#menu, #below", (parts) => parts.forEach((part) => { part.style.visibility = "hidden"; }));
  const shot = (await page.screenshot({ clip: { x: 0, y: 0, width: 640, height: 480 }, encoding: "base64" }));
  const differing = await page.evaluate(async (png) => {
    const blob = new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], { type: "image/png" });
    const shown = new OffscreenCanvas(640, 480).getContext("2d");
    shown.drawImage(await createImageBitmap(blob), 0, 0);
    const have = shown.getImageData(0, 0, 640, 480).data;
    const want = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
    let count = 0;
    for (let i = 0; i < want.length; i += 4) if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) count++;
    return count;
  }, shot);
  assert.equal(differing, 0, "the screenshot differs from the canvas");
  assert.equal(await page.$eval("#screen", (c) => getComputedStyle(c).imageRendering), "pixelated");
  await page.setViewport({ width: 480, height: 360, deviceScaleFactor: 1 });
  await page.waitForFunction(() => window.bullsCows.scale < 1);
  assert.equal(await page.$eval("#screen", (c) => getComputedStyle(c).imageRendering), "auto");
  await page.close();
});

test("at load the game element has the focus, its role and label; Tab, Space and typing reach the game", async () => {
  const dir = headless("keyboard-path", ["type 1", "type 1", "line Petya", "dump digits"]);
  const { page, client } = await open();
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    const help = document.getElementById(e.getAttribute("aria-describedby"));
    return { id: e.id, role: e.getAttribute("role"), label: e.getAttribute("aria-label"), tabIndex: e.tabIndex, help: help && help.textContent };
  });
  const atLoad = await focused();
  assert.equal(atLoad.id, "game");
  assert.equal(atLoad.role, "application");
  assert.equal(atLoad.tabIndex, 0);
  assert.equal(atLoad.label, "Игра «Быки и коровы»");
  assert.match(atLoad.help, /латинская q — назад/);
  assert.deepEqual(await page.$$eval("h1", (headings) => headings.map((h) => h.textContent)), ["Быки и коровы"]);
  await press(client, "Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "mute");
  await press(client, " ");
  await page.waitForFunction(() => document.getElementById("mute").getAttribute("aria-pressed") === "true");
  // the focus back, with the short label alone: the help was read at load
  assert.deepEqual(await focused(), { ...atLoad, help: null }, "the mute control kept the focus");
  await press(client, "1");
  await press(client, "1");
  await typeLine(client, "Petya");
  await expectScreen(page, `${dir}/digits.png`);
  await page.close();
});

test("every control used by keyboard gives the focus back, and the next key reaches the game", async () => {
  const { page, client } = await open();
  for (const id of ["english-toggle", "mute", "english-toggle", "mute"]) {
    await settled(page);
    const taken = (await pageState(page)).keysTaken;
    await page.focus(`#${id}`);
    await press(client, "Enter");
    assert.equal(await page.evaluate(() => document.activeElement.id), "game", `${id} kept the focus`);
    await press(client, "F1");
    await page.waitForFunction((n) => window.bullsCows.keysTaken > n, {}, taken);
  }
  await page.close();
});

test("text of an on-screen keyboard (input events, no key names) reaches line input", async () => {
  const dir = headless("soft-keyboard", ["type 1", "type 1", "line Petya", "dump digits"]);
  const { page, client } = await open();
  await press(client, "1");
  await press(client, "1");
  await settled(page);
  await page.focus("#typing");
  // what an Android keyboard sends: a key without a name, the text in input events
  await client.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "Unidentified", windowsVirtualKeyCode: 229 });
  await client.send("Input.insertText", { text: "Pety" });
  await client.send("Input.insertText", { text: "x" });
  await page.evaluate(() => document.execCommand("delete")); // a deletion in the field: a Backspace
  await client.send("Input.insertText", { text: "a" });
  await press(client, "Enter");
  await expectScreen(page, `${dir}/digits.png`);
  await page.close();
});

test("after one visit the page plays offline, from its worker's cache", async () => {
  const { page } = await open();
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await caches.keys()).some((name) => name.startsWith("bulls-cows-")));
  const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
  assert.equal(manifest.display, "standalone");
  assert.deepEqual(manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`), ["192x192 any", "512x512 any", "512x512 maskable"]);
  // the maskable icon: all of the picture within the circle a launcher keeps (80 % of the side)
  const inked = await page.evaluate(async (src) => {
    const bitmap = await createImageBitmap(await (await fetch(src)).blob());
    const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const { data, width, height } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    let inside = 0, outside = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] + data[i + 1] + data[i + 2] === 0) continue;
      const x = (i / 4) % width - width / 2, y = Math.floor(i / 4 / width) - height / 2;
      if (Math.hypot(x, y) <= 0.4 * width) inside++;
      else outside++;
    }
    return { inside: inside > 0, outside };
  }, manifest.icons[2].src);
  assert.deepEqual(inked, { inside: true, outside: 0 });
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.bullsCows.presents > 0);
  await expectScreen(page, `${headless("offline", ["dump menu"])}/menu.png`);
  await page.setOfflineMode(false);
  await page.evaluate(async () => {
    for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
    for (const name of await caches.keys()) await caches.delete(name);
  });
  await page.close();
  // any sub-path of any static host
  const host = await lib.serve({ "/games/bulls-cows/": lib.SITE + path.sep });
  const nested = await chromium.browser.newPage();
  await nested.goto(`${host.url}games/bulls-cows/?clock=43200`, { waitUntil: "load" });
  await nested.waitForFunction(() => window.bullsCows.presents > 0);
  const scope = await nested.evaluate(async () => (await navigator.serviceWorker.ready).scope);
  assert.equal(scope, `${host.url}games/bulls-cows/`);
  await nested.evaluate(async () => {
    for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
  });
  await nested.close();
  await host.close();
});

test("a new build is kept only whole, after a half-done upload too, and takes over at the player's word", async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "bulls-cows-builds-"));
  const [first, second, live] = ["first", "second", "live"].map((name) => path.join(folder, name));
  fs.cpSync(lib.SITE, first, { recursive: true });
  // the second build: the page marked, its worker made again as the build makes it
  fs.cpSync(first, second, { recursive: true });
  const page2 = path.join(second, "index.html");
  fs.writeFileSync(page2, fs.readFileSync(page2, "utf8").replace("<title>", '<meta name="build" content="second">\n<title>'));
  const files = [...fs.readFileSync(path.join(first, "sw.js"), "utf8").matchAll(/"([^"]+)": "[0-9a-f]{64}"/g)].map((m) => m[1]);
  const web = path.join(lib.ROOT, "src", "devices", "web");
  execFileSync("cmake", [`-DTEMPLATE=${path.join(web, "sw.js")}`, `-DSITE=${second}`, `-DFILES=${files.join(";")}`,
    `-DOUT=${path.join(second, "sw.js")}`, "-P", path.join(web, "make_worker.cmake")]);
  const cacheOf = (dir) => `bulls-cows-${/const CACHE = "bulls-cows-([0-9a-f]+)"/.exec(fs.readFileSync(path.join(dir, "sw.js"), "utf8"))[1]}`;
  fs.cpSync(first, live, { recursive: true });
  const host = await lib.serve({ "/": live + path.sep });
  const page = await chromium.browser.newPage();
  try {
    await updateInSteps(page, host, { first, second, live, cacheOf });
  } finally {
    await page.close();
    await host.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// The first build served and played, the second uploaded by halves, then taken.
async function updateInSteps(page, host, { first, second, live, cacheOf }) {
  await page.goto(host.url, { waitUntil: "load" });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: "load" }); // now under the worker
  await page.waitForFunction(() => window.bullsCows.presents > 0 && navigator.serviceWorker.controller !== null);
  await press(await page.createCDPSession(), "F1"); // a game under way
  const build = () => page.evaluate(() => document.querySelector('meta[name="build"]')?.content || "first");
  // Asks for the build on the server; resolves once its worker is installed or given up.
  const settle = () => page.evaluate(async (timeout) => {
    const registration = await navigator.serviceWorker.getRegistration();
    const late = new Promise((resolve) => setTimeout(resolve, timeout));
    const found = new Promise((resolve) => registration.addEventListener("updatefound", resolve, { once: true }));
    registration.update().catch(() => {});
    await Promise.race([found, late]);
    const worker = registration.installing;
    const done = () => !worker || ["installed", "activated", "redundant"].includes(worker.state);
    let waited = false;
    late.then(() => { waited = true; });
    while (!done() && !waited) await Promise.race([new Promise((resolve) => worker.addEventListener("statechange", resolve, { once: true })), late]);
    return { waiting: registration.waiting !== null, caches: await caches.keys() };
  }, SCREEN_TIMEOUT_MS);
  // half-done: the new worker is there, the rest of the files are the old ones
  fs.copyFileSync(path.join(second, "sw.js"), path.join(live, "sw.js"));
  assert.deepEqual(await settle(), { waiting: false, caches: [cacheOf(first)] });
  assert.ok(await page.$eval("#update-line", (line) => line.hidden), "a mixed build offered");
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.bullsCows.presents > 0);
  assert.equal(await build(), "first");
  await page.setOfflineMode(false);
  await press(await page.createCDPSession(), "F1");
  // the upload finished: the new build waits for the player's word
  fs.cpSync(second, live, { recursive: true });
  assert.equal((await settle()).waiting, true);
  await page.waitForFunction(() => !document.getElementById("update-line").hidden);
  assert.equal(await build(), "first");
  assert.ok((await liveLines(page)).includes("Готова новая версия — обновить"));
  await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#update")]);
  await page.waitForFunction(() => window.bullsCows.presents > 0);
  assert.equal(await build(), "second");
  await page.waitForFunction((name) => caches.keys().then((names) => names.join() === name), {}, cacheOf(second));
}

test("?replay= reads nothing outside the page's folder and says why", async () => {
  const other = await lib.serve({ "/replays/": REPLAYS + path.sep });
  const elsewhere = `${other.url}replays/loss.replay`;
  const names = [
    elsewhere, elsewhere.replace("http:", ""), `data:text/plain,bulls-cows%20replay%201`, "../replays/loss.replay",
    "replays/../../replays/loss.replay", "replays/%2e%2e/%2e%2e/x", "/replays/loss.replay", "replays\\..\\..\\x",
  ];
  for (const name of names) {
    const { page } = await open(`?replay=${encodeURIComponent(name)}`);
    await page.waitForFunction(() => window.bullsCows.ended);
    assert.match(await page.$eval("#status", (p) => p.textContent), /^Запись для \?replay= берётся только из папки страницы/, name);
    assert.equal((await pageState(page)).presents, 0, name);
    await page.close();
  }
  assert.deepEqual(other.log, []);
  await other.close();
});

test("under a strict content security policy the page logs no error", async () => {
  const strict = await lib.serve({}, { "Content-Security-Policy": "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'" });
  const page = await chromium.browser.newPage();
  const logged = [];
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") logged.push(message.text());
  });
  page.on("pageerror", (error) => logged.push(error.message));
  await page.goto(strict.url, { waitUntil: "load" });
  await page.waitForFunction(() => window.bullsCows.presents > 0);
  await press(await page.createCDPSession(), "2");
  await page.waitForFunction(() => window.bullsCows.presents > 1);
  await page.evaluate(() => navigator.serviceWorker.ready);
  assert.deepEqual(logged, []);
  await page.evaluate(async () => {
    for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
  });
  await page.close();
  await strict.close();
});

test("a site whose policy forbids WebAssembly is named as the cause", async () => {
  const strict = await lib.serve({}, { "Content-Security-Policy": "default-src 'self'; script-src 'self'" });
  const page = await chromium.browser.newPage();
  await page.goto(strict.url, { waitUntil: "load" });
  await page.waitForFunction(() => window.bullsCows.ended, { timeout: SCREEN_TIMEOUT_MS });
  assert.match(await page.$eval("#status", (p) => p.textContent), /^Политика безопасности сайта \(Content-Security-Policy\) запрещает странице WebAssembly/);
  await page.evaluate(async () => {
    for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
  });
  await page.close();
  await strict.close();
});

test("make web-serve sends the page's content security policy as a header", async () => {
  const server = require("node:child_process").spawn("python3", [path.join(lib.ROOT, "tools", "serve_site.py"), "--port", "0", lib.SITE]);
  try {
    const address = await new Promise((resolve, reject) => {
      server.stdout.on("data", (data) => {
        const found = /http:\/\/[^/]+\//.exec(String(data));
        if (found) resolve(found[0]);
      });
      server.on("exit", () => reject(new Error("serve_site.py stopped")));
    });
    const response = await fetch(address);
    const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(await response.text());
    assert.ok(meta, "no policy in index.html");
    assert.match(meta[1], /^default-src 'self'; script-src 'self' 'wasm-unsafe-eval'/);
    assert.equal(response.headers.get("content-security-policy"), meta[1]);
  } finally {
    server.kill();
  }
});

test("two tabs share the mute setting", async () => {
  const first = await open();
  const second = await open();
  const pressed = (page) => page.$eval("#mute", (b) => b.getAttribute("aria-pressed"));
  const before = await pressed(first.page);
  assert.equal(await pressed(second.page), before);
  for (const [from, to] of [[first, second], [second, first]]) {
    const was = await pressed(from.page);
    await from.page.bringToFront();
    await clickControl(from.page, "mute");
    await to.page.bringToFront();
    await to.page.waitForFunction((value) => document.getElementById("mute").getAttribute("aria-pressed") !== value, {}, was);
  }
  assert.equal(await pressed(first.page), before);
  await first.page.close();
  await second.page.close();
});

test("a wait for any key is hinted to the screen reader once, a menu wait is not", async () => {
  const { page, client } = await open();
  await settled(page);
  const hint = "Нажмите любую клавишу или коснитесь экрана.";
  assert.ok(!(await liveLines(page)).includes(hint), "a hint at the main menu");
  await press(client, "2");
  await page.waitForFunction((text) => document.querySelector("#live p:last-child").textContent === text, {}, hint);
  await press(client, "F1");
  await page.waitForFunction(() => document.querySelector("#live").textContent.includes("Начать Игру"));
  await settled(page);
  assert.equal((await liveLines(page)).filter((line) => line === hint).length, 1);
  await page.close();
});

test("the exit countdown says once that a key stays in the game, and a key does", async () => {
  const { page, client } = await open();
  await settled(page);
  const hint = "Любая клавиша или касание оставят вас в игре; без них игра закончится.";
  await press(client, "3");
  await page.waitForFunction((text) => document.querySelector("#live").textContent.includes(text), {}, hint);
  await press(client, "F1");
  await page.waitForFunction(() => document.querySelector("#live").textContent.includes("Начать Игру"));
  await settled(page);
  assert.equal((await liveLines(page)).filter((line) => line === hint).length, 1);
  await page.close();
});

test("a browser without WebAssembly or a file that does not come is told in Russian", async () => {
  const cases = [
    { name: "no WebAssembly", before: () => delete window.WebAssembly, says: /^Этот браузер не умеет запускать WebAssembly/ },
    { name: "no bulls-cows.wasm", block: "bulls-cows.wasm", says: /^Игра не загрузилась: файл bulls-cows\.wasm/ },
    { name: "no bulls-cows.js", block: "bulls-cows.js", says: /^Игра не загрузилась: файл bulls-cows\.js/ },
  ];
  for (const { name, before, block, says } of cases) {
    const fresh = await lib.serve(); // an origin of its own, without an offline copy
    const page = await chromium.browser.newPage();
    if (before) await page.evaluateOnNewDocument(before);
    if (block) {
      await page.setRequestInterception(true);
      page.on("request", (request) => (request.url().endsWith(block) ? request.abort() : request.continue()));
    }
    await page.goto(fresh.url, { waitUntil: "load" });
    await page.waitForFunction(() => window.bullsCows.ended, { timeout: SCREEN_TIMEOUT_MS });
    assert.match(await page.$eval("#status", (p) => p.textContent), says, name);
    assert.ok((await pageState(page)).fault !== "", name);
    await page.close();
    await fresh.close();
  }
});
