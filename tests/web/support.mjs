// What the browser tests and figures share: a static server for the built
// site on 127.0.0.1 (nothing else is ever contacted), Debian's Chromium
// started through puppeteer-core, a phone page (390x844 CSS pixels at 3x,
// touch), the game's console lines, and touches sent as the phone sends them.

import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);

export const ROOT = resolve(new URL("../..", import.meta.url).pathname);
export const SITE = process.env.TUMBLEPAW_WEB_SITE || join(ROOT, "build/web/site");
export const CHROMIUM = process.env.TUMBLEPAW_CHROMIUM || "/usr/bin/chromium";
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The logical viewport the game lays out: 1920 px tall, as wide as the aspect.
export const VIEW_H = 1920;
export const VIEW_W = Math.round((PHONE.width / PHONE.height) * VIEW_H);

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".mp3": "audio/mpeg",
};

// Serves `dir` on 127.0.0.1 on a free port; counts the bytes it sends so a
// test can tell how much a page loaded.
export async function serveSite(dir = SITE) {
  const sent = { bytes: 0, files: [] };
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
      let file = normalize(join(dir, path));
      if (!file.startsWith(normalize(dir))) throw new Error("outside");
      if ((await stat(file)).isDirectory()) file = join(file, "index.html");
      const body = await readFile(file);
      res.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                           "Content-Length": body.length, "Cache-Control": "no-cache" });
      res.end(body);
      sent.bytes += body.length;
      sent.files.push({ path, bytes: body.length, at: performance.now() });
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, sent, close: () => new Promise((ok) => server.close(ok)) };
}

export async function launchChromium(extraArgs = []) {
  const puppeteer = require(process.env.TUMBLEPAW_PUPPETEER || join(ROOT, "build/web-node/node_modules/puppeteer-core"));
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      "--no-sandbox",
      // Sound waits for the first touch, as on a phone.
      "--autoplay-policy=user-gesture-required",
      // WebGL 2 without a GPU.
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--metrics-recording-only",
      ...extraArgs,
    ],
  });
}

// A phone's sound policy, which headless Chromium does not keep (its sound
// runs at once whatever --autoplay-policy says): a page's audio context
// starts suspended and resumes only once the player has touched the page
// (the browser's own record of a user activation, which a touch's end sets).
function phoneSoundPolicy() {
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      if (!navigator.userActivation.hasBeenActive) super.suspend();
    }
    resume() {
      return navigator.userActivation.hasBeenActive ? super.resume() : Promise.resolve();
    }
  };
  window.webkitAudioContext = window.AudioContext;
}

// A phone-shaped tab whose console lines are kept (text, time).
export async function phonePage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  await page.evaluateOnNewDocument(phoneSoundPolicy);
  const lines = [];
  page.on("console", (msg) => lines.push({ text: msg.text(), at: performance.now() }));
  page.on("pageerror", (err) => lines.push({ text: "pageerror: " + err.message, at: performance.now() }));
  const cdp = await page.createCDPSession();
  return { context, page, lines, cdp };
}

export async function waitForLine(lines, pattern, timeoutMs, from = 0) {
  const end = performance.now() + timeoutMs;
  for (;;) {
    const hit = lines.slice(from).find((l) => pattern.test(l.text));
    if (hit) return hit;
    if (performance.now() > end) {
      throw new Error(`no console line matching ${pattern} within ${timeoutMs} ms; last lines:\n` +
                      lines.slice(-15).map((l) => "  " + l.text).join("\n"));
    }
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

// CSS pixels of a point of the game's logical viewport.
export function cssOf(x, y) {
  return { x: (x / VIEW_W) * PHONE.width, y: (y / VIEW_H) * PHONE.height };
}

// Fingers down at the given logical points at once, and up again.
export async function touchDown(cdp, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type: "touchStart",
    touchPoints: points.map((p, i) => ({ ...cssOf(p.x, p.y), id: i + 1, radiusX: 5, radiusY: 5, force: 1 })),
  });
}
export async function touchUp(cdp) {
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}
export async function tap(cdp, point) {
  await touchDown(cdp, [point]);
  await new Promise((ok) => setTimeout(ok, 80));
  await touchUp(cdp);
}

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
