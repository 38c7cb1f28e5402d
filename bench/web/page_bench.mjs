// The browser page in headless Chromium: page load to the first frame, and a
// key to the frame that shows it. Prints figures; asserts nothing.
// MAGCIRCUIT_PAGE names the built index.html (make bench builds it).
import { launch, openProgram, pageUrl, waitIdle } from "../../tests/web/page.mjs";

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
            if (magcircuitPage.stats.frames === frames) resolve(NaN);  // nothing drawn
            else resolve(performance.now() - pressedAt);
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
  return times.filter((t) => !Number.isNaN(t));
}

const browser = await launch();
console.log(`page load to first frame: ${summary(await firstFrame(browser))} (goal 100 ms)`);
console.log(`  the same, a new browser context each time: ${summary(await firstFrameCold(browser))}`);
console.log(`key to painted frame: ${summary(await keyToFrame(browser))} (goal 16 ms)`);
await browser.close();
