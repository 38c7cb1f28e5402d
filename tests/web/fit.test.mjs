// SPDX-License-Identifier: MIT
// The screen in windows of every size: always whole inside the window, at
// the largest scale that fits under the page's controls; whole device pixels
// per screen pixel where it fits at its own size or more, or where a whole
// number is within 10 % of the largest scale that fits, and below that a
// fractional scale painted at the device's own resolution; at every device
// pixel ratio (1.25 too) the canvas lies on whole device pixels.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { VGA, launch, openProgram, pageShot } from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const WINDOWS = [
  { name: "phone upright", width: 390, height: 844, touch: true },
  { name: "small phone upright", width: 375, height: 667, touch: true },
  { name: "phone on its side", width: 844, height: 390, touch: true },
  { name: "tablet upright", width: 768, height: 1024, touch: true },
  { name: "small window", width: 500, height: 300, touch: false },
  { name: "laptop", width: 1366, height: 768, touch: false },
  { name: "narrow window", width: 500, height: 800, touch: false },
];

async function measure(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const element = document.getElementById(id);
      if (element.hidden) return null;
      const r = element.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    };
    const canvas = document.getElementById("screen");
    return {
      screen: box("screen"), controls: box("controls"), hint: box("turn-hint"),
      backing: [canvas.width, canvas.height], viewport: [innerWidth, innerHeight],
    };
  });
}

for (const w of WINDOWS) {
  for (const ratio of [1, 1.25, 2]) {
    test(`${w.name}, ${w.width} x ${w.height} at device pixel ratio ${ratio}`, async () => {
      const page = await openProgram(browser, {
        width: w.width, height: w.height, deviceScaleFactor: ratio, touch: w.touch,
      });
      const m = await measure(page);
      const { screen, controls } = m;
      const { width, height } = w;
      assert.deepEqual(m.viewport, [width, height], "the page is as wide as the window");
      const room = height - controls.height - (m.hint ? m.hint.height : 0);
      const fits = Math.min(width / 720, room / 400);
      const whole = Math.floor(fits * ratio + 1e-9);
      // Just below a whole scale, as a small phone is at a ratio of 2
      // (1.04 device pixels per pixel), the whole one is sharp.
      if (whole >= ratio || (whole >= 1 && whole >= 0.9 * fits * ratio)) {
        assert.equal(screen.width, (720 * whole) / ratio);
        assert.equal(screen.height, (400 * whole) / ratio);
        assert.deepEqual(m.backing, [720, 400]);
      } else {
        assert.ok(Math.abs(screen.width / (720 * fits) - 1) <= 0.01, `${screen.width} for ${fits}`);
        assert.ok(Math.abs(screen.height / (400 * fits) - 1) <= 0.01, `${screen.height} for ${fits}`);
        assert.ok(Math.abs(m.backing[0] - screen.width * ratio) <= 1, `backing ${m.backing}`);
        assert.ok(Math.abs(m.backing[1] - screen.height * ratio) <= 1, `backing ${m.backing}`);
      }
      // On whole device pixels: no row or column of the screen is blended.
      for (const [what, value] of Object.entries(screen)) {
        const device = value * ratio;
        assert.ok(Math.abs(device - Math.round(device)) < 1e-6, `${what} ${value} CSS px`);
      }
      // Whole inside the window, centred across it, the controls under it.
      const e = 0.01;
      assert.ok(screen.x >= -e && screen.y >= -e, `at ${screen.x}, ${screen.y}`);
      assert.ok(screen.x + screen.width <= width + e && screen.y + screen.height <= height + e);
      assert.ok(Math.abs(screen.x - (width - screen.width - screen.x)) <= 4, "centred");
      assert.ok(controls.y >= screen.y + screen.height - e, "the controls lie under the screen");
      assert.ok(controls.y + controls.height <= height + e, "the controls are inside the window");
      // Upright on a phone the page suggests turning it.
      assert.equal(m.hint !== null, w.touch && width < 720 && height > width);
      if (m.hint) assert.ok(m.hint.y + m.hint.height <= screen.y + e, "the hint lies above");
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }
}

test("a fractional scale draws the glyphs at the device's resolution in their own colours", async () => {
  const page = await openProgram(browser, { width: 500, height: 300, deviceScaleFactor: 2 });
  const { screen, backing } = await measure(page);
  assert.ok(backing[0] > 720, `the canvas holds ${backing[0]} device pixels across`);
  const shot = await pageShot(page);
  assert.equal(shot.width, 1000);
  // The input table's frames, white on blue: each line is as wide as a
  // device pixel or more, so some pixels are the pure colours.
  const colours = new Set();
  const left = Math.ceil(screen.x * 2), top = Math.ceil(screen.y * 2);
  const [x0, x1] = [left + Math.round(14 * 9 * 1.3), left + Math.round(60 * 9 * 1.3)];
  const [y0, y1] = [top + Math.round(6 * 16 * 1.3), top + Math.round(14 * 16 * 1.3)];
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) colours.add(shot.pixel(x, y).join());
  }
  assert.ok(colours.has(VGA[15].join()), "white frame pixels");
  assert.ok(colours.has(VGA[1].join()), "blue body pixels");
  await page.context().close();
});

test("the screen follows a window that is made smaller and larger", async () => {
  const page = await openProgram(browser, { width: 1366, height: 768 });
  await page.setViewportSize({ width: 500, height: 300 });
  await page.waitForFunction(() => !magcircuitPage.layout().whole);
  let m = await measure(page);
  assert.ok(m.screen.width <= 500 && m.screen.y + m.screen.height <= 300);
  assert.ok(m.backing[0] < 720);
  await page.setViewportSize({ width: 1600, height: 900 });
  await page.waitForFunction(() => magcircuitPage.layout().whole);
  m = await measure(page);
  assert.equal(m.screen.width, 1440);
  assert.deepEqual(m.backing, [720, 400]);
  await page.context().close();
});
