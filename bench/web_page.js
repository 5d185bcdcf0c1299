// Measures the page (build-web/site/, from make web) in headless chromium,
// served by tools/serve_site.py as make web-serve serves it (each file's .br
// or .gz copy, as the browser accepts):
//   - each file the page loads: its bytes raw, gzip -9 and brotli, and as
//     served; the totals (goals: under 100 KB gzip, under 80 KB brotli)
//   - navigation to the main menu's first frame on 127.0.0.1, cold (no
//     cache) and warm (cached, checked with the server), median of 10 (goal:
//     warm under 50 ms), and cold on an emulated slow 4G link (180 KB/s,
//     562 ms latency), median of 5 (goal: under 1.5 s)
//   - the same navigations to a blank page that only notes its time: the
//     floor of this browser on this machine, which no page can go below
//   - the tab's CPU while it waits at the main menu and in line input, from
//     the DevTools protocol's Performance.getMetrics TaskDuration (goal: under 1 %)
//   - key to canvas: from a key's event to the frame it changed (goal: one frame)
//
//   node bench/web_page.js [--idle SECONDS] [SITE ...]
// SITE is a folder made by make web (default build-web/site); with more than
// one (today's page and one built from an older commit, say), they take
// turns load by load and a table puts them side by side. SECONDS is how long
// to idle in each wait (default 10; 0 leaves CPU and keys out).
// Needs the npm packages of tests/web (make web-test-packages).
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const lib = require("../tests/web/lib.js");

const NAVIGATIONS = 10;
const SLOW_NAVIGATIONS = 5;
const SLOW_4G = { offline: false, latency: 562, downloadThroughput: 180 * 1024, uploadThroughput: 84 * 1024 };
const KEYS = 40;
const KEY_GAP_MS = 100;
const FRAME_MS = 1000 / 60;
const SERVER = path.join(lib.ROOT, "tools", "serve_site.py");

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const ms = (value) => `${value.toFixed(1)} ms`;
const sleep = (millis) => new Promise((resolve) => setTimeout(resolve, millis));

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function parseArguments(args) {
  let idleSeconds = 10;
  const sites = [];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--idle") {
      idleSeconds = Number(args[++i]);
      if (!(idleSeconds >= 0)) lib.fail("--idle takes a number of seconds");
    } else {
      sites.push(path.resolve(args[i]));
    }
  }
  if (sites.length === 0) sites.push(lib.SITE);
  for (const site of sites) {
    if (!fs.existsSync(path.join(site, "index.html"))) lib.fail(`no page in ${site}: run make web first`);
  }
  return { idleSeconds, sites };
}

// tools/serve_site.py on a free port; resolves to {url, close}.
function serveSite(site) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [SERVER, "--port", "0", site], { stdio: ["ignore", "pipe", "inherit"] });
    let output = "";
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`the server for ${site} stopped (status ${code})`)));
    server.stdout.on("data", (data) => {
      output += data;
      const address = output.match(/http:\/\/\S+\//);
      if (address) {
        server.removeAllListeners("exit");
        resolve({ url: address[0], close: () => server.kill() });
      }
    });
  });
}

// Every file of one cold load, with the bytes that came over the wire.
async function transfer(browser, site, url) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.setBypassServiceWorker(true);
  const client = await page.createCDPSession();
  await client.send("Network.enable");
  const requests = new Map();
  client.on("Network.responseReceived", (e) => {
    const headers = Object.fromEntries(Object.entries(e.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
    requests.set(e.requestId, { url: e.response.url, encoding: headers["content-encoding"] || "none", served: 0 });
  });
  client.on("Network.loadingFinished", (e) => {
    if (requests.has(e.requestId)) requests.get(e.requestId).served = e.encodedDataLength;
  });
  await page.goto(url, { waitUntil: "networkidle0" });
  await page.close();
  const files = [];
  for (const { url: fileUrl, encoding, served } of requests.values()) {
    if (!fileUrl.startsWith(url)) continue;
    const name = decodeURIComponent(new URL(fileUrl).pathname.slice(1)) || "index.html";
    const body = fs.readFileSync(path.join(site, name));
    files.push({
      name, encoding, served, raw: body.length,
      gzip: zlib.gzipSync(body, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(body, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
      }).length,
    });
  }
  const total = (key) => files.reduce((sum, file) => sum + file[key], 0);
  for (const f of files) {
    console.log(`  ${f.name.padEnd(18)} ${kb(f.raw).padStart(9)} raw ${kb(f.gzip).padStart(9)} gzip ` +
                `${kb(f.brotli).padStart(9)} brotli ${kb(f.served).padStart(9)} served (${f.encoding}, with headers)`);
  }
  const totals = { raw: total("raw"), gzip: total("gzip"), brotli: total("brotli"), served: total("served") };
  console.log(`  transfer: ${kb(totals.raw)} raw, ${kb(totals.gzip)} gzip (goal under 100 KB), ` +
              `${kb(totals.brotli)} brotli (goal under 80 KB), ${kb(totals.served)} as served`);
  return { files, totals };
}

// From the start of the navigation to the main menu's first frame, in a
// fresh tab each time: with no cache (nor offline worker), with the cache
// and worker of a load before, or with neither on an emulated slow link. The pages take turns, one load
// each, so that a machine busy with other work weighs on all alike.
async function navigations(browser, pages, how, count) {
  const times = pages.map(() => []);
  if (how === "warm") for (const page of pages) await firstFrame(browser, page.url, { cache: true });
  for (let i = 0; i < count; ++i) {
    for (const [j, page] of pages.entries()) {
      times[j].push(await firstFrame(browser, page.url, { cache: how === "warm", network: how === "slow 4G" ? SLOW_4G : null }));
    }
  }
  return pages.map((page, j) => {
    const result = { median: median(times[j]), worst: Math.max(...times[j]) };
    console.log(`  ${page.name}: navigation to the main menu, ${how}: median ${ms(result.median)}, ` +
                `worst ${ms(result.worst)} over ${count} loads`);
    return result;
  });
}

async function firstFrame(browser, url, { cache, network }) {
  const page = await browser.newPage();
  await page.setCacheEnabled(cache);
  // A cold load is a first visit: the offline worker an earlier load
  // installed serves nothing. A warm one is a return, worker and all.
  await page.setBypassServiceWorker(!cache);
  if (network) {
    const client = await page.createCDPSession();
    await client.send("Network.enable");
    await client.send("Network.emulateNetworkConditions", network);
  }
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.bullsCows.firstPresentMs !== null, { timeout: 60000 });
  const time = await page.evaluate(() => window.bullsCows.firstPresentMs);
  await page.close();
  return time;
}

async function taskSeconds(client) {
  const { metrics } = await client.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value;
}

async function idleCpu(client, what, seconds) {
  await sleep(1000); // let the last frame and timers settle
  const before = await taskSeconds(client);
  await sleep(seconds * 1000);
  const busy = (await taskSeconds(client)) - before;
  const percent = (100 * busy) / seconds;
  console.log(`  CPU waiting ${what}: ${percent.toFixed(3)} % (${ms(busy * 1000)} of tasks in ${seconds} s; goal under 1 %)`);
  return percent;
}

async function press(client, key) {
  await client.send("Input.dispatchKeyEvent", { type: "keyDown", key, text: key, unmodifiedText: key });
  await client.send("Input.dispatchKeyEvent", { type: "keyUp", key });
}

async function waitsAndKeys(browser, url, seconds) {
  const { page } = await lib.openPage(browser, url);
  const client = await page.createCDPSession();
  await client.send("Performance.enable", { timeDomain: "threadTicks" });
  const menuCpu = await idleCpu(client, "at the main menu", seconds);
  await press(client, "1");
  await press(client, "1");
  await page.waitForFunction(() => document.getElementById("live").textContent.includes("имя"));
  const lineCpu = await idleCpu(client, "in line input (the name)", seconds);
  const before = (await page.evaluate(() => window.bullsCows.keyToPresentMs)).length;
  for (let i = 0; i < KEYS; ++i) {
    await press(client, "x");
    await sleep(KEY_GAP_MS);
  }
  const times = (await page.evaluate(() => window.bullsCows.keyToPresentMs)).slice(before);
  const keys = { median: median(times), worst: Math.max(...times) };
  console.log(`  key to canvas: median ${ms(keys.median)}, worst ${ms(keys.worst)} over ${times.length} ` +
              `typed keys (goal within one frame, ${ms(FRAME_MS)})`);
  await page.close();
  return { menuCpu, lineCpu, keys };
}

// A blank page that says it is on screen as soon as its script runs: the
// floor of this browser on this machine.
const BLANK_PAGE = '<!doctype html><meta charset="utf-8"><title>floor</title><link rel="icon" href="data:,"><canvas width="640" height="480">' +
  "</canvas><script>window.bullsCows = { firstPresentMs: performance.now() };</script>\n";

async function measure(browser, sites, idleSeconds) {
  const blankSite = fs.mkdtempSync(path.join(os.tmpdir(), "bulls-cows-floor-"));
  fs.writeFileSync(path.join(blankSite, "index.html"), BLANK_PAGE);
  const pages = [];
  try {
    for (const site of [blankSite, ...sites]) {
      const server = await serveSite(site);
      pages.push({ site, name: site === blankSite ? "a blank page" : path.relative(process.cwd(), site) || site, ...server });
    }
    const results = pages.map((page) => ({ site: page.site, name: page.name }));
    for (const [j, page] of pages.entries()) {
      if (j === 0) continue;
      console.log(`${page.name} (${page.url})`);
      Object.assign(results[j], await transfer(browser, page.site, page.url));
    }
    for (const [key, how, count] of [["cold", "cold", NAVIGATIONS], ["warm", "warm", NAVIGATIONS],
                                     ["slow", "slow 4G", SLOW_NAVIGATIONS]]) {
      (await navigations(browser, pages, how, count)).forEach((result, j) => (results[j][key] = result));
    }
    if (idleSeconds > 0) {
      for (const [j, page] of pages.entries()) {
        if (j === 0) continue;
        console.log(`${page.name}: waits and keys`);
        Object.assign(results[j], await waitsAndKeys(browser, page.url, idleSeconds));
      }
    }
    return { blank: results[0], results: results.slice(1) };
  } finally {
    for (const page of pages) page.close();
    fs.rmSync(blankSite, { recursive: true, force: true });
  }
}

// The sites side by side, as a Markdown table.
function table(results, blank) {
  const rows = [
    ["total raw", (r) => kb(r.totals.raw)],
    ["total gzip -9 (goal < 100 KB)", (r) => kb(r.totals.gzip)],
    ["total brotli (goal < 80 KB)", (r) => kb(r.totals.brotli)],
    ["as served, with headers", (r) => kb(r.totals.served)],
  ];
  const names = [...new Set(results.flatMap((r) => r.files.map((f) => f.name)))];
  for (const name of names) {
    const file = (r) => r.files.find((f) => f.name === name);
    rows.push([`${name}: raw / gzip / brotli`, (r) => (file(r) ? `${kb(file(r).raw)} / ${kb(file(r).gzip)} / ${kb(file(r).brotli)}` : "—")]);
  }
  const floorOf = (how) => ` (blank page ${ms(blank[how].median)})`;
  rows.push(
    [`menu, 127.0.0.1 cold (median of 10)${floorOf("cold")}`, (r) => ms(r.cold.median)],
    [`menu, 127.0.0.1 warm (median of 10; goal < 50 ms)${floorOf("warm")}`, (r) => ms(r.warm.median)],
    [`menu, slow 4G cold (median of ${SLOW_NAVIGATIONS}; goal < 1.5 s)${floorOf("slow")}`, (r) => ms(r.slow.median)],
  );
  if (results.every((r) => r.keys)) {
    rows.push(
      ["CPU at the main menu", (r) => `${r.menuCpu.toFixed(3)} %`],
      ["CPU in line input", (r) => `${r.lineCpu.toFixed(3)} %`],
      ["key to canvas (median)", (r) => ms(r.keys.median)],
    );
  }
  const header = ["", ...results.map((r) => r.name)];
  const lines = [header, header.map(() => "---"), ...rows.map(([label, cell]) => [label, ...results.map(cell)])];
  return lines.map((cells) => `| ${cells.join(" | ")} |`).join("\n");
}

(async () => {
  const { idleSeconds, sites } = parseArguments(process.argv.slice(2));
  const chromium = await lib.launch();
  try {
    const { blank, results } = await measure(chromium.browser, sites, idleSeconds);
    console.log(`\n${table(results, blank)}`);
  } finally {
    await chromium.close();
  }
})().catch((error) => {
  console.error(`bulls-cows: ${error.message}`);
  process.exit(1);
});
