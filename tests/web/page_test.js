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
function headless(name, lines) {
  const dir = path.join(dumps, name);
  fs.mkdirSync(dir);
  fs.writeFileSync(path.join(dir, "keys.txt"), lines.join("\n") + "\n");
  execFileSync(GAME, ["--headless", "--keys", path.join(dir, "keys.txt"), "--dump", dir]);
  return `dumps/${name}`;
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
  ["F1", 112], ["F2", 113], ["F10", 121],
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

async function open(query = "") {
  const { page, errors } = await lib.openPage(chromium.browser, server.url, query);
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

test("keys without a character do nothing at the main menu", async () => {
  const dir = headless("menu-keys", ["dump menu", "key f1", "key down", "key home", "key pgup", "key del", "type 2", "dump about"]);
  const { page, client } = await open();
  await expectScreen(page, `${dir}/menu.png`);
  const before = await pageState(page);
  const keys = ["F1", "F2", "ArrowDown", "ArrowUp", "Home", "End", "PageUp", "PageDown", "Insert", "Delete", "F10"];
  for (const key of keys) await press(client, key);
  await page.waitForFunction((n) => window.bullsCows.keysTaken >= n, {}, before.keysTaken + keys.length);
  assert.equal((await pageState(page)).presents, before.presents, "an extended key changed the screen");
  await expectScreen(page, `${dir}/menu.png`, 0);
  await press(client, "2");
  await expectScreen(page, `${dir}/about.png`);
  await page.close();
});

test("the browser keeps its own keys; the game's keys are taken from it", async () => {
  const { page } = await open();
  const cases = [
    { key: "F5", taken: false }, { key: "F11", taken: false }, { key: "F12", taken: false },
    { key: "r", ctrlKey: true, taken: false }, { key: "l", ctrlKey: true, taken: false },
    { key: "Tab", taken: false }, { key: "Shift", taken: false },
    { key: "F1", taken: true }, { key: "ArrowDown", taken: true }, { key: "Backspace", taken: true },
    { key: "5", taken: true }, { key: "ж", taken: true },
  ];
  const seen = await page.evaluate((list) => list.map(({ key, ctrlKey }) => {
    const event = new KeyboardEvent("keydown", { key, ctrlKey: Boolean(ctrlKey), cancelable: true, bubbles: true });
    document.dispatchEvent(event);
    return event.defaultPrevented;
  }), cases);
  cases.forEach((c, i) => assert.equal(seen[i], c.taken, `${c.ctrlKey ? "Ctrl+" : ""}${c.key}`));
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
  await typeLine(client, "Petya");
  await typeLine(client, "9");
  await typeLine(client, "8");
  await press(client, "1");
  await expectScreen(page, `${dir}/digits.png`);
  const lines = await liveLines(page);
  for (const line of [`${prompt} Petya`, "Первая цифра:? 9", "Вторая цифра:? 8", "Третья цифра:?"]) {
    assert.ok(lines.includes(line), `the live region lacks "${line}": ${JSON.stringify(lines)}`);
  }
  assert.equal(await page.$eval("#live", (e) => e.getAttribute("aria-live")), "polite");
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
  assert.ok(await page.$eval("#again", (b) => !b.hidden), "no offer to play again");
  assert.match(await page.$eval("#status", (p) => p.textContent), /код 0/);
  await page.click("#again");
  await page.waitForFunction(() => !window.bullsCows.ended && window.bullsCows.tones.length === 0);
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
    await expectScreen(page, `dumps/${path.basename(dir)}/screen.png`, 0);
    await page.close();
  }
});

test("a recording that cannot be fetched or read is said under the canvas", async () => {
  fs.writeFileSync(path.join(dumps, "damaged.replay"), "bulls-cows replay 1\nkey 0 49\n");
  const cases = [
    { query: "?replay=replays/none.replay", says: /^bulls-cows: cannot read replays\/none\.replay: 404/ },
    { query: "?replay=dumps/damaged.replay", says: /^bulls-cows: dumps\/damaged\.replay: line 2: / },
    { query: "?clock=86400", says: /^bulls-cows: \?clock= takes seconds since midnight/ },
  ];
  for (const { query, says } of cases) {
    const { page } = await open(query);
    await page.waitForFunction(() => window.bullsCows.ended);
    assert.match(await page.$eval("#status", (p) => p.textContent), says, query);
    await page.close();
  }
});

test("the screenshot control downloads the canvas as a 640 x 480 PNG and gives the focus back", async () => {
  const { page } = await open();
  const folder = path.join(dumps, "downloads");
  fs.mkdirSync(folder);
  const client = await page.createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  await page.click("#screenshot");
  // a control clicked with the mouse keeps no focus: Enter and Space stay the game's
  assert.equal(await page.evaluate(() => document.activeElement.id), "");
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
