// What the page's tests and benchmarks share: a static server for
// build-web/site/ on 127.0.0.1, and the system's chromium, headless,
// driven through the DevTools protocol.
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const ROOT = path.resolve(__dirname, "..", "..");
const SITE = path.join(ROOT, "build-web", "site");
const CHROMIUM = process.env.BC_CHROMIUM || "/usr/bin/chromium";

const TYPES = new Map([
  [".html", "text/html; charset=utf-8"],
  [".js", "text/javascript; charset=utf-8"],
  [".css", "text/css; charset=utf-8"],
  [".wasm", "application/wasm"],
  [".png", "image/png"],
  [".webmanifest", "application/manifest+json"],
]);

function fail(message) {
  console.error(`bulls-cows: ${message}`);
  process.exit(1);
}

// Serves `dirs` (URL prefix -> folder; "/" is the site) on 127.0.0.1 at a
// free port, with `headers` beside its own. Resolves to {url, close, log}:
// log holds the path of every request.
function serve(dirs = {}, headers = {}) {
  const log = [];
  const roots = Object.entries({ "/": SITE, ...dirs }).sort((a, b) => b[0].length - a[0].length);
  if (!fs.existsSync(path.join(SITE, "index.html"))) fail(`no page in ${SITE}: run make web first`);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    log.push(url.pathname);
    const [prefix, dir] = roots.find(([p]) => url.pathname.startsWith(p));
    let file = path.join(dir, decodeURIComponent(url.pathname.slice(prefix.length)));
    if (!file.startsWith(dir)) file = dir; // no way out of the folder
    if (file.endsWith(path.sep) || file === dir) file = path.join(file, "index.html");
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, { "Content-Type": "text/plain" });
        response.end("not found");
        return;
      }
      response.writeHead(200, {
        "Content-Type": TYPES.get(path.extname(file)) || "application/octet-stream",
        "Cache-Control": "no-store",
        ...headers,
      });
      response.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      const close = () => new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      });
      resolve({ url: `http://127.0.0.1:${port}/`, close, log });
    });
  });
}

// The system's chromium with a fresh profile that talks to nothing but the page.
async function launch() {
  if (!fs.existsSync(CHROMIUM)) fail(`no browser at ${CHROMIUM}: install chromium (tools/install-deps test)`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "bulls-cows-chromium-"));
  const args = [
    "--headless=new", "--no-first-run", "--disable-gpu", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-quic", `--user-data-dir=${profile}`,
    "--autoplay-policy=user-gesture-required",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, ignoreDefaultArgs: true });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Opens the page at `query` (such as "?clock=43200") in `viewport` (800 x
// 600 at 1:1 unless told) and waits for its first frame.
async function openPage(browser, base, query = "", viewport = { width: 800, height: 600, deviceScaleFactor: 1 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(base + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.bullsCows && (window.bullsCows.presents > 0 || window.bullsCows.ended));
  return { page, errors };
}

module.exports = { ROOT, SITE, fail, serve, launch, openPage };
