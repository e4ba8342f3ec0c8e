// The browser build end to end, in Debian's Chromium emulating a phone
// (390x844 at 3x, touch, sound only after a touch), served from 127.0.0.1:
// the first visit's consent card, Confirm by touch, the menu, the save
// surviving a reload, an autoplayed level to its win with every note
// perfect, the picture filling the screen with nothing cut off, two fingers
// on both lane buttons at once, the sound running after the first touch,
// the page's safe-area insets (a notched phone's, emulated) reaching the
// game, the browser's own Unicode rules as the game uses them, and a song
// of the player's chosen through the My music list's Add songs button and
// the file chooser it opens: kept, charted beside the game while its frames
// go on, and won after a reload.
//
//   scripts/web-test        (builds the site first when it is missing)
//
// The steps run in order on one browser; each is one row of STEPS.

import { test } from "node:test";
import assert from "node:assert/strict";
import { copyFile, mkdir, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  ROOT, SITE, VIEW_W, launchChromium, phonePage, serveSite, sleep, tap, touchDown, touchUp, waitForLine,
} from "./support.mjs";

const SHOTS = process.env.TUMBLEPAW_WEB_SHOTS || join(ROOT, "build/web/screenshots");
// Where the game draws what the steps touch, in its logical viewport.
const CONFIRM = { x: VIEW_W / 2, y: 960 - 740 + 1280 + 75 };
const LANES = [{ x: VIEW_W / 4, y: 1652 + 128 }, { x: (3 * VIEW_W) / 4, y: 1652 + 128 }];
// The way to the player's own songs before the tutorial is passed: Play
// starts the tutorial, its pause menu's Menu leads back to the choice of
// worlds, whose third card is My music; Add songs stands beside Back there.
const PLAY = { x: VIEW_W / 2, y: 1200 };
const PAUSE = { x: VIEW_W / 2, y: 40 + 56 };
const PAUSE_MENU = { x: VIEW_W / 2, y: 1131 };
const MY_MUSIC = { x: VIEW_W / 2, y: 1301 };
const ADD_SONGS = { x: VIEW_W / 2 + 12 + 190, y: 1620 + 70 };
const LIST_BACK = { x: VIEW_W / 2 - 12 - 190, y: 1620 + 70 };
const ASKED = /^ResourceLoader: asking for data consent and age confirmation$/;
const FOUND = /^ResourceLoader: data consent found, confirmed age is \d+$/;
// Autoplay presses at each note's own moment, whatever the frames do: every
// note is perfect.
const WON = /^LevelController: level ended with win, ([\d.]+)% accuracy and ([123]) star rating$/;

// --frame-times, printed once the run's seconds are over.
const FRAME_TIMES = /^tumblepaw: \d+ frames; .*; draw calls median (\d+), most (\d+);/;
// What the renderer says of an image it cannot draw as it should.
const MISSING_ART = /^Texture (not loaded|cannot be decoded)|^renderer: (the atlas|atlas pages)/;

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
// What a picture of the whole page shows at its edges and along given rows
// (CSS pixels): per edge, the share of near-black pixels in a strip 3 px
// deep (bars where the game does not reach); per row, the first and last
// column whose colour passes `kind` ("card": the cream of the cards, "text":
// the HUD's grey-white letters, brighter than the scene and unsaturated).
async function pictureFacts(page, png, rows) {
  return page.evaluate(async (b64, rows) => {
    const img = await createImageBitmap(await (await fetch("data:image/png;base64," + b64)).blob());
    const c = new OffscreenCanvas(img.width, img.height).getContext("2d");
    c.drawImage(img, 0, 0);
    const k = img.width / 390, w = img.width, h = img.height;
    const all = c.getImageData(0, 0, w, h).data;
    const at = (x, y) => all.subarray(4 * (y * w + x), 4 * (y * w + x) + 3);
    const kinds = {
      card: ([r, g, b]) => r > 230 && g > 220 && b > 195 && b < 235,
      text: ([r, g, b]) => Math.max(r, g, b) - Math.min(r, g, b) < 25 && r > 120,
    };
    const dark = (x0, y0, x1, y1) => {
      let n = 0, all = 0;
      for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x, ++all) if (Math.max(...at(x, y)) < 24) ++n;
      return n / all;
    };
    const d = Math.round(3 * k);
    const edges = { top: dark(0, 0, w, d), bottom: dark(0, h - d, w, h), left: dark(0, 0, d, h), right: dark(w - d, 0, w, h) };
    const runs = rows.map(({ y0, y1, kind }) => {
      let first = Infinity, last = -Infinity;
      for (let y = Math.round(y0 * k); y < Math.round(y1 * k); ++y) {
        for (let x = 0; x < w; ++x) {
          if (kinds[kind](at(x, y))) { first = Math.min(first, x / k); last = Math.max(last, (x + 1) / k); }
        }
      }
      return { first, last };
    });
    return { edges, runs };
  }, Buffer.from(png).toString("base64"), rows);
}

// Bars would be dark strips along an edge; a little dark art may touch one.
function assertNoBars(facts, what) {
  for (const [edge, share] of Object.entries(facts.edges)) {
    assert.ok(share < 0.5, `${what}: a dark bar along the ${edge} edge (${(share * 100).toFixed(0)} % near black)`);
  }
}

// The player's song: the shipped test track under a name of its own.
const SONG = "Metronome Check.mp3";
const SONG_SOURCE = join(SITE, "data/beats/test/001/trk.mp3");

// From now on the page counts its animation frames and notes, for each line
// the song library prints, how many frames had run by then.
function countFramesAndMusicLines() {
  window.framesSeen = [];
  const tick = (t) => { window.framesSeen.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  window.musicLines = [];
  const log = console.log;
  console.log = function (...args) {
    const text = String(args[0]);
    if (text.startsWith("MyMusic: ")) window.musicLines.push({ text, frame: window.framesSeen.length });
    return log.apply(console, args);
  };
}

// The win card comes up once the win line is out: a picture of it, once
// it is there.
async function winCard(page) {
  for (let tries = 0; ; ++tries) {
    const shot = await page.screenshot();
    const facts = await pictureFacts(page, shot, [{ y0: 418, y1: 422, kind: "card" }]);
    if (facts.runs[0].last - facts.runs[0].first > 200) return shot;
    assert.ok(tries < 120, "the win card did not come up");
  }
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
    name: "options from the address: an autoplayed level, with sound, wins with every note perfect",
    async run(s) {
      const from = s.lines.length;
      await s.page.goto(s.url + "index.html?args=--play+vanilla:0:2+--autoplay");
      await waitForLine(s.lines, FOUND, 60000, from);
      // A touch on the splash lets the sound play, so the level keeps time
      // by the music as a player's does.
      await tap(s.cdp, { x: VIEW_W / 2, y: 200 });
      await s.page.waitForFunction(() => Module.SDL2.audioContext.state === "running", { timeout: 10000 });
      // The last notes still fall when the map has run out.
      await waitForLine(s.lines, /^LevelController: beatmap ended$/, 400000, from);
      s.levelShot = await s.page.screenshot();
      await writeFile(join(SHOTS, "level.png"), s.levelShot);
      const won = (await waitForLine(s.lines, WON, 400000, from)).text.match(WON);
      s.winShot = await winCard(s.page);
      await writeFile(join(SHOTS, "win.png"), s.winShot);
      assert.deepEqual([won[1], won[2]], ["100", "3"], `autoplay won with ${won[1]} % accuracy`);
    },
  },
  {
    name: "the game fills the phone's screen and nothing runs past its edges",
    async run(s) {
      const canvas = await s.page.evaluate(() => {
        const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
        return { x: r.x, y: r.y, w: r.width, h: r.height, bw: c.width, bh: c.height };
      });
      assert.deepEqual([canvas.x, canvas.y, canvas.w, canvas.h], [0, 0, 390, 844], "the canvas covers the page");
      assert.ok(Math.abs(canvas.bw / canvas.bh - 390 / 844) < 0.01, `drawing buffer ${canvas.bw}x${canvas.bh}`);
      assertNoBars(await pictureFacts(s.page, s.levelShot, []), "level");
      const win = await pictureFacts(s.page, s.winShot, [
        { y0: 418, y1: 422, kind: "card" }, // across the win card's middle
        { y0: 30, y1: 62, kind: "text" },   // the accuracy, top right
      ]);
      assertNoBars(win, "win");
      const [card, hud] = win.runs;
      // The card sits whole inside the screen, as far from either side.
      assert.ok(card.first > 4 && card.last < 386, `the win card spans ${card.first}..${card.last} of 390`);
      assert.ok(Math.abs(card.first - (390 - card.last)) < 4, `the win card is off centre: ${card.first}..${card.last}`);
      // The accuracy's letters end before the right edge.
      assert.ok(hud.last > 300 && hud.last < 388, `the accuracy ends at ${hud.last} of 390`);
    },
  },
  {
    name: "a level frame draws the art from the atlas pages in a few draw calls, no image missing",
    async run(s) {
      const from = s.lines.length;
      await s.page.goto(s.url + "index.html?args=--play+vanilla:0:2+--autoplay+--frame-times+--seconds+12");
      await waitForLine(s.lines, FOUND, 60000, from);
      await sleep(4000); // into the level, past its intro
      const shot = await s.page.screenshot();
      const report = (await waitForLine(s.lines, FRAME_TIMES, 120000, from)).text.match(FRAME_TIMES);
      // The busiest frame: each image from its own file, a level frame takes
      // three dozen draw calls and up to eighty; from the pages, eight and up
      // to fourteen. (The median is the splash's, whose frames come fastest.)
      assert.ok(Number(report[2]) <= 20, `too many draw calls in a frame: ${report[0]}`);
      const missing = s.lines.slice(from).filter((l) => MISSING_ART.test(l.text)).map((l) => l.text);
      assert.deepEqual(missing, [], "art the renderer could not draw");
      // An image neither in a page nor shipped would show the magenta and
      // black checker of a missing image.
      const magenta = await s.page.evaluate(async (b64) => {
        const img = await createImageBitmap(await (await fetch("data:image/png;base64," + b64)).blob());
        const c = new OffscreenCanvas(img.width, img.height).getContext("2d");
        c.drawImage(img, 0, 0);
        const d = c.getImageData(0, 0, img.width, img.height).data;
        let n = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i] > 240 && d[i + 1] < 16 && d[i + 2] > 240) ++n;
        return n / (d.length / 4);
      }, Buffer.from(shot).toString("base64"));
      assert.ok(magenta < 0.001, `${(magenta * 100).toFixed(2)} % of the level is a missing image's magenta`);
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
        await sleep(2500); // past the level's 2 s intro
        const shot = await s.page.screenshot();
        await writeFile(join(SHOTS, "level_notched.png"), shot);
        // The scene runs on under the notch and the home bar.
        assertNoBars(await pictureFacts(s.page, shot, []), "notched level");
      } finally {
        await s.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: {} });
      }
    },
  },
  {
    name: "lower-casing and plural rules come from the browser as the game expects them",
    async run(s) {
      // Track ids are lowered under the root locale (no language's own
      // rules): every script's capitals, Greek's final sigma, the dotted
      // capital I as i and a combining dot.
      const lower = [
        ["Café Ñ", "café ñ"], ["ÉTÉ Дом", "été дом"], ["ΟΔΟΣ", "οδος"], ["ĐÊM HÈ", "đêm hè"],
        ["İ", "i\u0307"], ["夜の歌", "夜の歌"], ["", ""],
      ];
      const plural = [
        ["en_US", 1, "one"], ["en_US", 0, "other"], ["en_US", 2, "other"],
        ["ru_RU", 1, "one"], ["ru_RU", 3, "few"], ["ru_RU", 5, "many"], ["ru_RU", 21, "one"], ["ru_RU", 1.5, "other"],
        ["ja_JP", 1, "other"], ["zh_CN", 2, "other"],
        ["", 1, "other"], ["not a tag!", 1, "other"],
      ];
      const got = await s.page.evaluate((lower, plural) => ({
        lower: lower.map(([text]) => Module.ccall("tumblepaw_lower_case", "string", ["string"], [text])),
        plural: plural.map(([locale, n]) =>
          Module.ccall("tumblepaw_plural_category", "string", ["string", "number"], [locale, n])),
      }), lower, plural);
      assert.deepEqual(got.lower, lower.map(([, want]) => want));
      assert.deepEqual(got.plural, plural.map(([, , want]) => want));
    },
  },
  {
    name: "a song chosen through Add songs is kept and charted beside the game, whose frames go on",
    async run(s) {
      const folder = join(tmpdir(), "tumblepaw_web_song_" + process.pid);
      await mkdir(folder, { recursive: true });
      try {
        await copyFile(SONG_SOURCE, join(folder, SONG));
        const from = s.lines.length;
        await s.page.goto(s.url + "index.html");
        await waitForLine(s.lines, FOUND, 60000, from);
        // To My music as a player goes, a touch at a time (the screens
        // slide for a moment after each).
        await sleep(1500);
        await tap(s.cdp, PLAY);
        await waitForLine(s.lines, /^MainMenu: starting tutorial$/, 30000, from);
        await sleep(2500); // past the level's 2 s intro
        // The tutorial's first card may come up first: its button stands
        // where the pause menu's Menu does, and a second try finds the pause.
        const leftTutorial = /^MainMenu: preparing stats for /;
        for (let tries = 0; !s.lines.slice(from).some((l) => leftTutorial.test(l.text)); ++tries) {
          assert.ok(tries < 4, "the pause menu's Menu did not lead back to the menu");
          await tap(s.cdp, PAUSE);
          await sleep(1500);
          await tap(s.cdp, PAUSE_MENU);
          await sleep(2500);
        }
        await sleep(1500);
        await tap(s.cdp, MY_MUSIC);
        await sleep(2000);
        const list = await s.page.screenshot();
        await writeFile(join(SHOTS, "my_music_empty.png"), list);
        // Add songs is drawn where it is touched: a button face like Back's
        // (the left of each, clear of its letters), not the hills behind.
        const face = (button) => ({ x: button.x - 150, y: button.y });
        const [add, back, between] =
          await coloursAt(s.page, [face(ADD_SONGS), face(LIST_BACK), { x: VIEW_W / 2, y: 1500 }]);
        assert.ok(distance(add, back) < 40, `Add songs at ${add} does not look like Back at ${back}`);
        assert.ok(distance(add, between) > 60, `no button where Add songs should be (${add})`);
        await s.page.evaluate(countFramesAndMusicLines);
        // The menu's own frames, for comparison.
        await sleep(3000);
        const idle = await s.page.evaluate(() => window.framesSeen.length);
        const [chooser] = await Promise.all([s.page.waitForFileChooser({ timeout: 15000 }), tap(s.cdp, ADD_SONGS)]);
        assert.ok(chooser.isMultiple(), "the chooser takes one file only");
        await chooser.accept([join(folder, SONG)]);
        await waitForLine(s.lines, new RegExp(`^MyMusic: added ${SONG.replace(".", "\\.")}$`), 30000, from);
        await waitForLine(s.lines, new RegExp(`^MyMusic: charted ${SONG.replace(".", "\\.")}$`), 300000, from);
        const seen = await s.page.evaluate(() => ({ lines: window.musicLines, times: window.framesSeen }));
        const added = seen.lines.find((l) => l.text.startsWith("MyMusic: added"));
        const charted = seen.lines.find((l) => l.text.startsWith("MyMusic: charted"));
        // Charted on the page's own thread, the song would be charted within
        // the frame that added it; beside the game, frames run meanwhile.
        const frames = charted.frame - added.frame;
        const times = (from, to) => {
          const t = seen.times.slice(from, to + 1);
          const gaps = t.slice(1).map((v, i) => v - t[i]).sort((a, b) => a - b);
          return `${gaps.length} frames in ${(t.at(-1) - t[0]).toFixed(0)} ms, median ` +
                 `${gaps[gaps.length >> 1]?.toFixed(1)} ms, longest ${gaps.at(-1)?.toFixed(1)} ms`;
        };
        console.log(`  the menu alone: ${times(0, idle - 1)}; while the song was charted: ` +
                    `${times(added.frame, charted.frame)}`);
        assert.ok(frames >= 2, `only ${frames} frames ran while the song was charted`);
        // The copy and its chart reach IndexedDB.
        const stored = await s.page.evaluate(() => new Promise((done) => {
          const names = (dir) => { try { return FS.readdir(dir); } catch { return []; } };
          FS.syncfs(false, () => done({ music: names("/user/music"), charts: names("/user/music/.charts") }));
        }));
        assert.ok(stored.music.includes(SONG), `the music folder holds ${stored.music}`);
        assert.ok(stored.charts.includes(SONG + ".json"), `the charts kept are ${stored.charts}`);
      } finally {
        await rm(folder, { recursive: true, force: true });
      }
    },
  },
  {
    name: "after a reload the song and its chart are still there, and autoplay wins it",
    async run(s) {
      const from = s.lines.length;
      await s.page.goto(s.url + "index.html?args=--play+music:0:0+--autoplay");
      await waitForLine(s.lines, FOUND, 60000, from);
      await tap(s.cdp, { x: VIEW_W / 2, y: 200 });
      const won = (await waitForLine(s.lines, WON, 300000, from)).text.match(WON);
      assert.deepEqual([won[1], won[2]], ["100", "3"], `autoplay won with ${won[1]} % accuracy`);
      assert.ok(!s.lines.slice(from).some((l) => /^MyMusic: charted /.test(l.text)), "the song was charted again");
      await writeFile(join(SHOTS, "win_my_music.png"), await winCard(s.page));
    },
  },
];

test("the browser build on a phone", { timeout: 900000 }, async (t) => {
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
