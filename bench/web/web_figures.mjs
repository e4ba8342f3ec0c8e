// Figures of the browser build, measured in Debian's Chromium on loopback
// as a 390x844 phone at 3x (the README's table comes from this):
//   - the .wasm's size, raw and compressed (gzip, brotli), and the core's;
//   - bytes loaded before the menu is interactive, and the time to it;
//   - frame times (median, 99th percentile) over 20 s of an autoplayed level;
//   - the wasm heap at the menu and in play;
//   - whether the sound runs after one touch.
//
//   node bench/web/web_figures.mjs        (after scripts/web-build)
//
// Run on purpose, not in CI. Frame times depend on the machine: Chromium here
// draws WebGL in software (SwiftShader), so they say more about the CPU than
// about a phone's GPU.

import { readFile, readdir, stat } from "node:fs/promises";
import { join } from "node:path";
import { gzipSync, brotliCompressSync, constants } from "node:zlib";
import { SITE, VIEW_W, launchChromium, phonePage, serveSite, sleep, tap, waitForLine } from "../../tests/web/support.mjs";

const MIB = 1024 * 1024;
const mib = (b) => (b / MIB).toFixed(2) + " MiB";
const mb = (b) => (b / 1e6).toFixed(2) + " MB";

async function sizes() {
  const wasm = await readFile(join(SITE, "tumblepaw.wasm"));
  const out = {
    wasm: wasm.length,
    wasmGzip: gzipSync(wasm, { level: 9 }).length,
    wasmBrotli: brotliCompressSync(wasm, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
  let core = 0;
  for (const f of await readdir(SITE)) {
    const st = await stat(join(SITE, f));
    if (st.isFile()) core += st.size;
  }
  out.coreFiles = core;
  return out;
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

const heap = (page) => page.evaluate(() => Module.HEAP8.buffer.byteLength);

async function main() {
  const figures = { ...(await sizes()) };
  const server = await serveSite();
  const browser = await launchChromium();
  try {
    // First visit, no service worker: what a phone downloads before the menu.
    let s = await phonePage(browser);
    const start = performance.now();
    await s.page.goto(server.url + "index.html?nosw");
    await waitForLine(s.lines, /^ResourceLoader: asking for data consent/, 60000);
    figures.firstVisitMs = performance.now() - start;
    figures.bytesBeforeMenu = server.sent.files.filter((f) => !f.path.endsWith(".mp3")).reduce((a, f) => a + f.bytes, 0);
    // What a host that compresses (gzip) would send of the same files.
    figures.gzipBeforeMenu = 0;
    for (const f of server.sent.files.filter((f) => !f.path.endsWith(".mp3"))) {
      const body = await readFile(join(SITE, f.path === "/" ? "index.html" : f.path));
      figures.gzipBeforeMenu += gzipSync(body, { level: 9 }).length;
    }
    figures.mp3BytesByThen = server.sent.files.filter((f) => f.path.endsWith(".mp3")).reduce((a, f) => a + f.bytes, 0);
    await tap(s.cdp, { x: VIEW_W / 2, y: 960 - 740 + 1280 + 75 });
    await sleep(300);
    figures.soundAfterOneTouch = await s.page.evaluate(() => Module.SDL2.audioContext.state);
    await sleep(3000);
    figures.heapAtMenu = await heap(s.page);

    // A returning visit: time to the interactive menu (the splash's two
    // fades, 5 s, are part of it by design).
    const again = performance.now();
    const from = s.lines.length;
    await s.page.reload();
    await waitForLine(s.lines, /^ResourceLoader: data consent found/, 60000, from);
    figures.returningVisitMs = performance.now() - again;

    // A level in play, autoplayed: frame times from the page's own frames.
    await s.page.goto(server.url + "index.html?nosw&args=--play+vanilla:0:2+--autoplay");
    await waitForLine(s.lines, /^ResourceLoader: data consent found/, 60000, s.lines.length - 1).catch(() => {});
    await sleep(4000);
    const frames = await s.page.evaluate(() => new Promise((done) => {
      const deltas = [];
      let last = performance.now();
      const end = last + 20000;
      const step = (t) => {
        deltas.push(t - last);
        last = t;
        if (t < end) requestAnimationFrame(step); else done(deltas);
      };
      requestAnimationFrame(step);
    }));
    const sorted = frames.slice(1).sort((a, b) => a - b);
    figures.frames = sorted.length;
    figures.frameMedianMs = percentile(sorted, 50);
    figures.frameP99Ms = percentile(sorted, 99);
    figures.heapInPlay = await heap(s.page);
    await s.context.close();
  } finally {
    await browser.close();
    await server.close();
  }
  console.log(`wasm: ${mib(figures.wasm)} raw, ${mib(figures.wasmGzip)} gzip, ${mib(figures.wasmBrotli)} brotli`);
  console.log(`site files before the tracks (code, page, core package): ${mib(figures.coreFiles)}`);
  console.log(`loaded before the menu (first visit, no tracks): ${mib(figures.bytesBeforeMenu)}` +
              ` = ${mb(figures.bytesBeforeMenu)}, ${mb(figures.gzipBeforeMenu)} gzip-compressed` +
              ` (tracks fetched by then in the background: ${mib(figures.mp3BytesByThen)})`);
  console.log(`first visit to the consent card over the menu: ${(figures.firstVisitMs / 1000).toFixed(2)} s`);
  console.log(`returning visit to the interactive menu: ${(figures.returningVisitMs / 1000).toFixed(2)} s`);
  console.log(`level frames: ${figures.frames} in 20 s, median ${figures.frameMedianMs.toFixed(1)} ms,` +
              ` 99th percentile ${figures.frameP99Ms.toFixed(1)} ms`);
  console.log(`wasm heap: ${mib(figures.heapAtMenu)} at the menu, ${mib(figures.heapInPlay)} in play`);
  console.log(`sound after one touch: ${figures.soundAfterOneTouch}`);
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
