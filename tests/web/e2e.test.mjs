// The browser build end to end, in Debian's Chromium emulating a phone
// (390x844 at 3x, touch, sound only after a touch), served from 127.0.0.1:
// the first visit's consent card, Confirm by touch, the menu, the save
// surviving a reload, an autoplayed level to its win, two fingers on both
// lane buttons at once, the sound running after the first touch, the
// page's safe-area insets (a notched phone's, emulated) reaching the game.
//
//   scripts/web-test        (builds the site first when it is missing)
//
// The steps run in order on one browser; each is one row of STEPS.

import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import {
  ROOT, VIEW_W, launchChromium, phonePage, serveSite, sleep, tap, touchDown, touchUp, waitForLine,
} from "./support.mjs";

const SHOTS = process.env.TUMBLEPAW_WEB_SHOTS || join(ROOT, "build/web/screenshots");
// Where the game draws what the steps touch, in its logical viewport.
const CONFIRM = { x: VIEW_W / 2, y: 960 - 740 + 1280 + 75 };
const LANES = [{ x: VIEW_W / 4, y: 1652 + 128 }, { x: (3 * VIEW_W) / 4, y: 1652 + 128 }];
const ASKED = /^ResourceLoader: asking for data consent and age confirmation$/;
const FOUND = /^ResourceLoader: data consent found, confirmed age is \d+$/;
// Autoplay presses on the frame nearest each note: with the software-drawn
// frames of a headless browser some land in "good" rather than "perfect".
const WON = /^LevelController: level ended with win, [\d.]+% accuracy and [123] star rating$/;

const soundState = (page) => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ?
  Module.SDL2.audioContext.state : "none"));

// The average colour of a square of CSS pixels around each logical point,
// from one picture of the band that holds them all (pictures of a software-
// drawn page are slow; one per moment keeps the level from moving on).
async function coloursAt(page, points, half = 12) {
  const css = points.map((p) => ({ x: (p.x / VIEW_W) * 390, y: (p.y / 1920) * 844 }));
  const top = Math.min(...css.map((c) => c.y)) - half;
  const bottom = Math.max(...css.map((c) => c.y)) + half;
  const png = await page.screenshot({ clip: { x: 0, y: top, width: 390, height: bottom - top }, scale: 1 });
  return page.evaluate(async (b64, squares) => {
    const img = await createImageBitmap(await (await fetch("data:image/png;base64," + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height).getContext("2d");
    c.drawImage(img, 0, 0);
    const k = img.width / 390;
    return squares.map(({ x, y }) => {
      const d = c.getImageData(Math.round(x * k), Math.round(y * k), Math.round(2 * 12 * k), Math.round(2 * 12 * k)).data;
      const sum = [0, 0, 0];
      for (let i = 0; i < d.length; i += 4) for (let j = 0; j < 3; ++j) sum[j] += d[i + j];
      return sum.map((v) => v / (d.length / 4));
    });
  }, Buffer.from(png).toString("base64"), css.map((c) => ({ x: c.x - half, y: c.y - half - top })));
}
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

const STEPS = [
  {
    name: "a first visit boots to the consent card with the sound still suspended",
    async run(s) {
      await s.page.goto(s.url + "index.html");
      await waitForLine(s.lines, ASKED, 60000);
      await sleep(1500);
      await s.page.screenshot({ path: join(SHOTS, "consent.png") });
      assert.equal(await soundState(s.page), "suspended");
    },
  },
  {
    name: "a touch on Confirm starts the sound and makes the answer durable in IndexedDB",
    async run(s) {
      const synced = await s.page.evaluate(() => Module.userFolderSynced || 0);
      await tap(s.cdp, CONFIRM);
      // Sound within the one touch.
      for (let i = 0; i < 20 && (await soundState(s.page)) !== "running"; ++i) await sleep(50);
      assert.equal(await soundState(s.page), "running");
      await s.page.waitForFunction((n) => (Module.userFolderSynced || 0) > n, { timeout: 10000 }, synced);
    },
  },
  {
    name: "the menu shows once the card has faded",
    async run(s) {
      await sleep(2500);
      await s.page.screenshot({ path: join(SHOTS, "menu.png") });
      assert.ok(!s.lines.some((l) => l.text.startsWith("pageerror")), "no page errors");
    },
  },
  {
    name: "a reload keeps the save: no consent card",
    async run(s) {
      const from = s.lines.length;
      await s.page.reload();
      await waitForLine(s.lines, FOUND, 60000, from);
      assert.ok(!s.lines.slice(from).some((l) => ASKED.test(l.text)), "the consent card was asked for again");
    },
  },
  {
    name: "options from the address: an autoplayed level reaches the win line",
    async run(s) {
      const from = s.lines.length;
      await s.page.goto(s.url + "index.html?args=--play+test:0:2+--autoplay");
      // The boot, the splash (5 s) and the intro (2 s), then some play.
      await waitForLine(s.lines, FOUND, 60000, from);
      await sleep(12000);
      await s.page.screenshot({ path: join(SHOTS, "level.png") });
      await waitForLine(s.lines, WON, 120000, from);
      await sleep(2500);
      await s.page.screenshot({ path: join(SHOTS, "win.png") });
    },
  },
  {
    name: "two fingers press both lane buttons at once",
    async run(s) {
      await s.page.goto(s.url + "index.html?args=--play+test:0:0");
      await waitForLine(s.lines, FOUND, 60000, s.lines.length - 1).catch(() => {});
      await sleep(2500); // past the level's 2 s intro
      const before = await coloursAt(s.page, LANES);
      await touchDown(s.cdp, LANES);
      await sleep(200);
      const held = await coloursAt(s.page, LANES);
      await touchUp(s.cdp);
      await sleep(200);
      const after = await coloursAt(s.page, LANES);
      LANES.forEach((_, i) => {
        // Each button shows its pressed image while its finger is down, and
        // its normal one again after.
        assert.ok(distance(before[i], held[i]) > 20, `lane ${i} did not look pressed: ${before[i]} vs ${held[i]}`);
        // (The scene behind the buttons moves, so released is told from held,
        // not matched against the picture before.)
        assert.ok(distance(held[i], after[i]) > 20, `lane ${i} stayed pressed: ${held[i]} vs ${after[i]}`);
      });
    },
  },
  {
    name: "the page's safe-area insets reach the game",
    async run(s) {
      const from = s.lines.length;
      await s.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34 } });
      try {
        await s.page.reload();
        await waitForLine(s.lines, /^video: the page's safe-area insets are 0, 47, 0, 34 CSS pixels$/, 60000, from);
        await waitForLine(s.lines, FOUND, 60000, from);
        await sleep(2500);
        await s.page.screenshot({ path: join(SHOTS, "level_notched.png") });
      } finally {
        await s.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: {} });
      }
    },
  },
];

test("the browser build on a phone", { timeout: 600000 }, async (t) => {
  await mkdir(SHOTS, { recursive: true });
  const server = await serveSite();
  const browser = await launchChromium();
  try {
    const s = { url: server.url, ...(await phonePage(browser)) };
    for (const step of STEPS) {
      await t.test(step.name, () => step.run(s));
    }
  } finally {
    await browser.close();
    await server.close();
  }
});
