// SPDX-License-Identifier: MIT
// The first screen as the page draws it: its cells are the cell model's,
// its pixels the VGA glyphs and colours, scaled by whole pixels; an idle
// page arms no timer.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import {
  CELL_HEIGHT, CELL_WIDTH, ROOMY, VGA, cells, glyph, launch, modelScreen, openProgram, rowText,
  openIn, pageShot, screenshot, serveSite,
} from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

function cellOf(all, row, col) {
  const [ch, attr] = all[(row - 1) * 80 + (col - 1)];
  return { ch, attr };
}

test("the cells are the cell model's first screen", async () => {
  const page = await openProgram(browser);
  assert.deepEqual(await cells(page), modelScreen([]).cells);
  assert.match(await rowText(page, 1), /F1-ПОМОЩЬ.*Р А С Ч Е Т/);
  assert.deepEqual(page.errors, []);
});

test("the page works from a static web server as it does from a file", async () => {
  const site = await serveSite();
  try {
    const context = await browser.newContext({ viewport: ROOMY });
    const page = await openIn(context, undefined, site.url);
    assert.deepEqual(await cells(page), modelScreen([]).cells);
    assert.deepEqual(page.errors, []);
    await context.close();
  } finally {
    await site.close();
  }
});

// Browsers without the native decoders unpack the program with the
// page's own inflate and draw the same screen.
test("without DecompressionStream and Uint8Array.fromBase64 the page draws the same screen",
     async () => {
  const page = await openProgram(browser, {
    initScript: () => {
      delete window.DecompressionStream;
      delete Uint8Array.fromBase64;
    },
  });
  assert.equal(await page.evaluate(() => typeof DecompressionStream), "undefined");
  assert.deepEqual(await cells(page), modelScreen([]).cells);
  assert.deepEqual(page.errors, []);
});

test("body, title bar and status line are in their VGA colours", async () => {
  const page = await openProgram(browser);
  const shot = await screenshot(page);
  const all = await cells(page);
  // A pixel of the cell's background: the top row of a VGA glyph is empty.
  const background = (row, col) => shot.pixel((col - 1) * CELL_WIDTH + 4, (row - 1) * CELL_HEIGHT);
  const places = [
    { what: "body", row: 20, col: 40, colour: VGA[1] },
    { what: "title bar key label", row: 1, col: 2, colour: VGA[0] },
    { what: "title bar title", row: 1, col: 40, colour: VGA[7] },
    { what: "status line", row: 25, col: 40, colour: VGA[6] },
  ];
  for (const p of places) {
    assert.deepEqual(background(p.row, p.col), p.colour, p.what);
    assert.deepEqual(VGA[(cellOf(all, p.row, p.col).attr >> 4) & 7], p.colour, `${p.what} cell`);
  }
});

test("glyph cells are the font's bitmaps, frames joined through the ninth column", async () => {
  const page = await openProgram(browser);
  const shot = await screenshot(page);
  const all = await cells(page);
  // The key label's F, the table's top-left corner and its first horizontal
  // line, and the entry's marker.
  const wanted = [[1, 3, 0x46], [7, 15, 0xc9], [7, 16, 0xcd], [15, 17, 0xdc]];
  for (const [row, col, code] of wanted) {
    const cell = cellOf(all, row, col);
    if (code !== undefined) assert.equal(cell.ch, code, `cell ${row},${col}`);
    const bits = glyph(cell.ch);
    const fg = VGA[cell.attr & 15], bg = VGA[(cell.attr >> 4) & 7];
    const ninth = cell.ch >= 0xc0 && cell.ch <= 0xdf;
    for (let y = 0; y < CELL_HEIGHT; y++) {
      for (let x = 0; x < CELL_WIDTH; x++) {
        const lit = x < 8 ? bits[y] & (0x80 >> x) : ninth && bits[y] & 1;
        const pixel = shot.pixel((col - 1) * CELL_WIDTH + x, (row - 1) * CELL_HEIGHT + y);
        assert.deepEqual(pixel, lit ? fg : bg, `cell ${row},${col} pixel ${x},${y}`);
      }
    }
  }
});

test("the screen scales by whole pixels and the rest of the page is black", async () => {
  const page = await openProgram(browser, { width: 1600, height: 900 });
  const box = await page.locator("#screen").boundingBox();
  assert.equal(box.width, 1440);
  assert.equal(box.height, 800);
  const shot = await pageShot(page);
  assert.deepEqual(shot.pixel(10, 10), [0, 0, 0]);
  const left = Math.round(box.x), top = Math.round(box.y);
  // Each canvas pixel is a 2 x 2 block of one colour: the body's blue.
  for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
    assert.deepEqual(shot.pixel(left + 2 * 360 + dx, top + 2 * 320 + dy), VGA[1]);
  }
});

test("an idle page arms no timer and paints nothing", async () => {
  const countTimers = () => {
    window.timersArmed = 0;
    for (const name of ["setTimeout", "setInterval", "requestAnimationFrame"]) {
      const original = window[name];
      window[name] = function (...args) {
        window.timersArmed++;
        return original.apply(this, args);
      };
    }
  };
  const page = await openProgram(browser, { initScript: countTimers });
  const before = await page.evaluate(() => [window.timersArmed, magcircuitPage.stats.frames]);
  await page.waitForTimeout(1500);
  const later = await page.evaluate(() => [window.timersArmed, magcircuitPage.stats.frames]);
  assert.deepEqual(later, before);
});
