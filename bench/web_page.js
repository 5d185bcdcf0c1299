// Measures the page (build-web/site/, from make web) in headless chromium:
//   - its total transfer: as served, and gzip-compressed as a host would send it
//     (goals: under 600 KB served, under 200 KB gzip)
//   - navigation to the main menu on the canvas (goal: under 300 ms on 127.0.0.1)
//   - the tab's CPU while it waits at the main menu and in line input, from
//     the DevTools protocol's Performance.getMetrics TaskDuration (goal: under 1 %)
//   - key to canvas: from a key's event to the frame it changed (goal: one frame)
//
//   node bench/web_page.js [SECONDS]   (how long to idle in each wait; default 10)
// Needs the npm packages of tests/web (make web-test-packages).
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const lib = require("../tests/web/lib.js");

const IDLE_SECONDS = Number(process.argv[2] || 10);
const NAVIGATIONS = 10;
const KEYS = 40;
const KEY_GAP_MS = 100;
const FRAME_MS = 1000 / 60;

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const ms = (value) => `${value.toFixed(1)} ms`;
const sleep = (millis) => new Promise((resolve) => setTimeout(resolve, millis));

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Every request of one cold load, with the bytes that came over the wire.
async function transfer(browser, url) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  const client = await page.createCDPSession();
  await client.send("Network.enable");
  const files = new Map();
  client.on("Network.responseReceived", (e) => files.set(e.requestId, { url: e.response.url, bytes: 0 }));
  client.on("Network.loadingFinished", (e) => {
    if (files.has(e.requestId)) files.get(e.requestId).bytes = e.encodedDataLength;
  });
  await page.goto(url, { waitUntil: "networkidle0" });
  await page.close();
  let served = 0;
  let gzip = 0;
  for (const { url: fileUrl, bytes } of files.values()) {
    if (!fileUrl.startsWith("http")) continue;
    const name = decodeURIComponent(new URL(fileUrl).pathname.slice(1)) || "index.html";
    const body = fs.readFileSync(path.join(lib.SITE, name));
    const compressed = zlib.gzipSync(body, { level: 9 }).length;
    console.log(`  ${name.padEnd(18)} ${kb(body.length).padStart(10)} served (${kb(bytes)} with headers), ${kb(compressed)} gzip`);
    served += bytes;
    gzip += compressed;
  }
  console.log(`transfer: ${kb(served)} as served (goal under 600 KB), ${kb(gzip)} gzip-compressed (goal under 200 KB)`);
}

// From the start of the navigation to the main menu's first frame.
async function navigation(browser, url) {
  const times = [];
  for (let i = 0; i < NAVIGATIONS; ++i) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => window.bullsCows.firstPresentMs !== null);
    times.push(await page.evaluate(() => window.bullsCows.firstPresentMs));
    await page.close();
  }
  console.log(`navigation to the main menu: median ${ms(median(times))}, worst ${ms(Math.max(...times))} ` +
              `over ${NAVIGATIONS} cold loads (goal under 300 ms)`);
}

async function taskSeconds(client) {
  const { metrics } = await client.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value;
}

async function idleCpu(client, what) {
  await sleep(1000); // let the last frame and timers settle
  const before = await taskSeconds(client);
  await sleep(IDLE_SECONDS * 1000);
  const busy = (await taskSeconds(client)) - before;
  console.log(`CPU waiting ${what}: ${((100 * busy) / IDLE_SECONDS).toFixed(3)} % ` +
              `(${ms(busy * 1000)} of tasks in ${IDLE_SECONDS} s; goal under 1 %)`);
}

async function press(client, key) {
  await client.send("Input.dispatchKeyEvent", { type: "keyDown", key, text: key, unmodifiedText: key });
  await client.send("Input.dispatchKeyEvent", { type: "keyUp", key });
}

(async () => {
  const server = await lib.serve();
  const chromium = await lib.launch();
  try {
    await transfer(chromium.browser, server.url);
    await navigation(chromium.browser, server.url);
    const { page } = await lib.openPage(chromium.browser, server.url);
    const client = await page.createCDPSession();
    await client.send("Performance.enable", { timeDomain: "threadTicks" });
    await idleCpu(client, "at the main menu");
    await press(client, "1");
    await press(client, "1");
    await page.waitForFunction(() => document.getElementById("live").textContent.includes("имя"));
    await idleCpu(client, "in line input (the name)");
    const before = (await page.evaluate(() => window.bullsCows.keyToPresentMs)).length;
    for (let i = 0; i < KEYS; ++i) {
      await press(client, "x");
      await sleep(KEY_GAP_MS);
    }
    const times = (await page.evaluate(() => window.bullsCows.keyToPresentMs)).slice(before);
    console.log(`key to canvas: median ${ms(median(times))}, worst ${ms(Math.max(...times))} over ${times.length} ` +
                `typed keys (goal within one frame, ${ms(FRAME_MS)})`);
  } finally {
    await chromium.close();
    await server.close();
  }
})().catch((error) => {
  console.error(`bulls-cows: ${error.message}`);
  process.exit(1);
});
