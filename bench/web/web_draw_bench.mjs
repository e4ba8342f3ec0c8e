// What a level frame costs in the browser, side by side in one run: Debian's
// Chromium emulating a 390x844 phone, an autoplayed level, the game's own
// --frame-times line (draw calls, overdraw, the wall time between frames)
// and the page's animation frames over a stretch of play. Each variant is
// a site and a pixel ratio:
//   atlas       the site as built (art drawn from the atlas pages), at 3x:
//               a 1080-wide drawing buffer (the cap; the screen is 1170)
//   no atlas    the same game with every image drawn from its own file
//   atlas, 2.77x the same 1080-wide buffer on a screen 1080 wide: the
//               page shows it pixel for pixel instead of scaling it up
//   atlas, 2x   the drawing buffer 780 wide, 0.52 the pixels: how much of
//               the frame goes with the pixels drawn
//   atlas, 1x   390 wide, 0.13 the pixels: what is left is not fill
// The variants take turns, round after round, so the machine's load falls
// on each alike. Chromium here draws WebGL in software (SwiftShader), so
// the figures are ratios between variants, not a phone's frame times.
//
//   bash bench/web_frame_times.sh          (builds what it needs first)
//   node bench/web/web_draw_bench.mjs SITE NO_ATLAS_SITE [ROUNDS] [TRACK]

import { VIEW_W, launchChromium, phonePage, serveSite, sleep, tap, waitForLine } from "../../tests/web/support.mjs";

const [site, plainSite, roundsArg, trackArg] = process.argv.slice(2);
if (!site || !plainSite) {
  console.error("usage: node bench/web/web_draw_bench.mjs SITE NO_ATLAS_SITE [ROUNDS] [PACK:TRACK:DIFF]");
  process.exit(2);
}
const ROUNDS = Number(roundsArg || 2);
const TRACK = trackArg || "vanilla:5:2";
// Game seconds: the splash's 5 s, then the level; frames are counted by the
// page from PLAY_FROM to PLAY_TO seconds after the level starts.
const SECONDS = 40;
const PLAY_FROM = 4000, PLAY_TO = 28000;

const REPORT = /^tumblepaw: (\d+) frames; between frames median ([\d.]+) ms, 99th percentile ([\d.]+) ms.*?(?:; drawing and presenting median ([\d.]+) ms.*?)?; draw calls median (\d+), most (\d+); overdraw median ([\d.]+), most ([\d.]+)/;
// The hand-over after the splash, where --play starts the level.
const HANDED_OVER = /^ResourceLoader: data consent found/;
const CONFIRM = { x: VIEW_W / 2, y: 960 - 740 + 1280 + 75 };

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}
const median = (xs) => percentile([...xs].sort((a, b) => a - b), 50);

// The first visit's consent, given once per site (each is its own origin),
// so that the levels start without the card.
async function consent(s, server) {
  const from = s.lines.length;
  await s.page.goto(server.url + "index.html?nosw");
  await waitForLine(s.lines, /^ResourceLoader: asking for data consent/, 120000, from);
  await sleep(1500);
  await tap(s.cdp, CONFIRM);
  await s.page.waitForFunction((n) => (Module.userFolderSynced || 0) > n, { timeout: 20000 }, 0);
}

async function measure(s, server, scale) {
  await s.page.setViewport({ width: 390, height: 844, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  const from = s.lines.length;
  const args = `--play+${TRACK}+--autoplay+--frame-times+--seconds+${SECONDS}`;
  await s.page.goto(server.url + "index.html?nosw&args=" + args);
  await sleep(500);
  await tap(s.cdp, { x: VIEW_W / 2, y: 200 }); // the sound, as a player's first touch
  await waitForLine(s.lines, HANDED_OVER, 120000, from);
  const buffer = await s.page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  const frames = await s.page.evaluate((from, to) => new Promise((done) => {
    const deltas = [];
    const start = performance.now();
    let last = null;
    const step = (t) => {
      if (t - start >= from) { if (last !== null) deltas.push(t - last); last = t; }
      if (t - start < to) requestAnimationFrame(step); else done(deltas);
    };
    requestAnimationFrame(step);
  }), PLAY_FROM, PLAY_TO);
  const line = (await waitForLine(s.lines, REPORT, 180000, from)).text.match(REPORT);
  const sorted = [...frames].sort((a, b) => a - b);
  return {
    buffer,
    frameMs: percentile(sorted, 50), frameP99Ms: percentile(sorted, 99),
    // Frames come at whole multiples of the display's interval, so the
    // median moves in steps; the mean shows what lies between.
    frameMeanMs: frames.reduce((a, b) => a + b, 0) / Math.max(1, frames.length),
    drawCalls: Number(line[5]), drawCallsMost: Number(line[6]),
    overdraw: Number(line[7]), overdrawMost: Number(line[8]),
    cpuMs: line[4] !== undefined ? Number(line[4]) : NaN,
  };
}

async function main() {
  const atlas = await serveSite(site);
  const plain = await serveSite(plainSite);
  const variants = [
    { name: "atlas, 3x", server: atlas, scale: 3 },
    { name: "no atlas, 3x", server: plain, scale: 3 },
    { name: "atlas, 2.77x", server: atlas, scale: 1080 / 390 },
    { name: "atlas, 2x", server: atlas, scale: 2 },
    { name: "atlas, 1x", server: atlas, scale: 1 },
  ];
  const runs = new Map(variants.map((v) => [v.name, []]));
  const browser = await launchChromium();
  try {
    const s = await phonePage(browser);
    await consent(s, atlas);
    await consent(s, plain);
    for (let round = 0; round < ROUNDS; ++round) {
      for (const v of variants) {
        const r = await measure(s, v.server, v.scale);
        runs.get(v.name).push(r);
        console.error(`round ${round + 1}, ${v.name}: buffer ${r.buffer.join("x")}, frame median ${r.frameMs.toFixed(1)} ms` +
                      `, mean ${r.frameMeanMs.toFixed(1)} ms` +
                      ` (99th ${r.frameP99Ms.toFixed(1)}), draw calls ${r.drawCalls} (most ${r.drawCallsMost}),` +
                      ` overdraw ${r.overdraw} (most ${r.overdrawMost}), drawing on the CPU ${r.cpuMs} ms`);
      }
    }
  } finally {
    await browser.close();
    await atlas.close();
    await plain.close();
  }
  const base = median(runs.get("atlas, 3x").map((r) => r.frameMeanMs));
  console.log(`level ${TRACK} autoplayed, 390x844 phone page, ${ROUNDS} rounds, medians of the rounds:`);
  for (const v of variants) {
    const rs = runs.get(v.name);
    const mean = median(rs.map((r) => r.frameMeanMs));
    console.log(`${v.name.padEnd(13)} buffer ${rs[0].buffer.join("x").padEnd(9)} frame mean ${mean.toFixed(1).padStart(6)} ms` +
                ` (${(mean / base).toFixed(2)} of atlas 3x), median ${median(rs.map((r) => r.frameMs)).toFixed(1)} ms,` +
                ` 99th ${median(rs.map((r) => r.frameP99Ms)).toFixed(1)} ms,` +
                ` draw calls ${median(rs.map((r) => r.drawCalls))} (most ${Math.max(...rs.map((r) => r.drawCallsMost))}),` +
                ` overdraw ${median(rs.map((r) => r.overdraw)).toFixed(2)}, CPU drawing ${median(rs.map((r) => r.cpuMs)).toFixed(2)} ms`);
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
