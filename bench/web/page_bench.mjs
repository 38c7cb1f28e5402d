// SPDX-License-Identifier: MIT
// The browser page in headless Chromium: page load to the first frame, and a
// key to the frame that shows it. Prints figures; asserts nothing.
// MAGCIRCUIT_PAGE names the built index.html (make bench builds it).
import { readdirSync, readFileSync, statSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { launch, openProgram, pageUrl, waitIdle } from "../../tests/web/page.mjs";

const BARE_URL = pathToFileURL(new URL("bare_canvas.html", import.meta.url).pathname).href;

const RUNS = 15;

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(1)} ms, 90th percentile ${at(0.9).toFixed(1)} ms, ` +
         `max ${sorted[sorted.length - 1].toFixed(1)} ms (${values.length} runs)`;
}

// From the start of navigation (performance's time origin) to the first
// canvas frame the program draws, in a browser already running (the page
// is loaded again and again in one tab, as a user opens a link).
async function firstFrame(browser) {
  const page = await openProgram(browser);
  const times = [];
  for (let i = 0; i < RUNS; i++) {
    await page.goto(pageUrl());
    await waitIdle(page);
    times.push(await page.evaluate(() => magcircuitPage.stats.firstFrameAt));
  }
  await page.context().close();
  return times;
}

// The page's first frame beside a page that only paints a 720 x 400 canvas,
// loaded in turn in one tab, so both see the same load of the machine:
// PAIRS loads of each, in the order ours-bare, bare-ours, bare-ours,
// ours-bare and so on, so that neither page is always the one loaded
// after the other. Each time is the page's own first drawn frame from the
// start of its navigation.
const PAIRS = 24;
async function firstFrameBesideBare(browser) {
  const page = await openProgram(browser);
  const ours = [], bare = [];
  const loadOurs = async () => {
    await page.goto(pageUrl());
    await waitIdle(page);
    ours.push(await page.evaluate(() => magcircuitPage.stats.firstFrameAt));
  };
  const loadBare = async () => {
    await page.goto(BARE_URL);
    await page.waitForFunction(() => window.firstFrameAt > 0);
    bare.push(await page.evaluate(() => window.firstFrameAt));
  };
  for (let i = 0; i < PAIRS; i++) {
    const oursFirst = i % 4 === 0 || i % 4 === 3;
    for (const load of oursFirst ? [loadOurs, loadBare] : [loadBare, loadOurs]) await load();
  }
  await page.context().close();
  return { ours, bare };
}

// The middle half of the values: the spread a figure moves by.
function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(1)} ms, middle half ${at(0.25).toFixed(1)} to ` +
         `${at(0.75).toFixed(1)} ms, all ${sorted[0].toFixed(1)} to ` +
         `${sorted[sorted.length - 1].toFixed(1)} ms`;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The same in a new browser context each time: its renderer process starts
// with the page.
async function firstFrameCold(browser) {
  const times = [];
  for (let i = 0; i < RUNS; i++) {
    const page = await openProgram(browser);
    times.push(await page.evaluate(() => magcircuitPage.stats.firstFrameAt));
    await page.context().close();
  }
  return times;
}

// From the keydown event to the animation frame after the program has
// drawn the key's echo: the browser paints that frame next.
async function keyToFrame(browser) {
  const page = await openProgram(browser);
  const times = [];
  for (let i = 0; i < RUNS * 2; i++) {
    await page.evaluate(() => {
      window.benchDone = new Promise((resolve) => {
        window.addEventListener("keydown", (event) => {
          const frames = magcircuitPage.stats.frames;
          const pressedAt = event.timeStamp;
          requestAnimationFrame(() => {
            if (magcircuitPage.stats.frames === frames) resolve([NaN, NaN]);  // nothing drawn
            else resolve([performance.now() - pressedAt, magcircuitPage.stats.lastFrameAt - pressedAt]);
          });
        }, { once: true, capture: true });
      });
    });
    // Digits fill the entry, Backspace empties it again: each key draws.
    await page.keyboard.press(i % 2 === 0 ? "5" : "Backspace");
    times.push(await page.evaluate(() => window.benchDone));
    await waitIdle(page);
  }
  await page.context().close();
  return times.filter(([t]) => !Number.isNaN(t));
}

// Processor time (user and system, in clock ticks) of the descendants of a
// process, from /proc.
function treeTicks(rootPid) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // the process ended meanwhile
    }
  }
  const inTree = (pid) => pid === rootPid || (parents.has(pid) && pid > 1 && inTree(parents.get(pid)));
  let total = 0;
  for (const [pid, t] of ticks) if (pid !== rootPid && inTree(pid)) total += t;
  return total;
}

// The browser's processor time over 5 s with the page idle on its first
// screen, beside the same browser showing an empty page.
async function idleCpu(browser, url) {
  const page = await openProgram(browser);
  if (url) await page.goto(url);
  await page.waitForTimeout(1000);
  // The browser's processes are this script's descendants.
  const before = treeTicks(process.pid);
  await page.waitForTimeout(5000);
  const used = treeTicks(process.pid) - before;
  await page.context().close();
  return (used * 10).toFixed(0);  // 100 ticks a second
}

const browser = await launch();
console.log(`idle CPU of the whole browser over 5 s: ${await idleCpu(browser)} ms with the page, ` +
            `${await idleCpu(browser, "about:blank")} ms with an empty page`);
console.log(`page load to first frame: ${summary(await firstFrame(browser))} (goal 100 ms)`);
console.log(`  the same, a new browser context each time: ${summary(await firstFrameCold(browser))}`);
const side = await firstFrameBesideBare(browser);
const ratios = side.ours.map((t, i) => t / side.bare[i]);
console.log(`first frame beside a page that only paints a 720 x 400 canvas, ${PAIRS} loads of each ` +
            `in turn: ours ${spread(side.ours)}; bare ${spread(side.bare)}; ratio of medians ` +
            `${(median(side.ours) / median(side.bare)).toFixed(2)} (goal 1.5), ` +
            `ratio of each pair: median ${median(ratios).toFixed(2)}, ` +
            `middle half ${[...ratios].sort((a, b) => a - b)[Math.floor(PAIRS / 4)].toFixed(2)} to ` +
            `${[...ratios].sort((a, b) => a - b)[Math.floor((3 * PAIRS) / 4)].toFixed(2)}`);
const keys = await keyToFrame(browser);
console.log(`key to painted frame: ${summary(keys.map(([frame]) => frame))} (goal 16 ms)`);
console.log(`  of which key to the frame drawn on the canvas: ${summary(keys.map(([, drawn]) => drawn))}`);
await browser.close();
console.log(`size of the page (index.html): ${statSync(process.env.MAGCIRCUIT_PAGE).size} bytes (goal 1 MB)`);
