// SPDX-License-Identifier: MIT
// A short calculation typed on the page leaves the cells the cell model
// leaves; a zero flux sounds the tone through Web Audio.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import {
  CELL_HEIGHT, CELL_WIDTH, VGA, cells, glyph, launch, modelScreen, openProgram, press, screenshot,
  values,
} from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const INPUTS = values("800", "3", "500", "2", "0", "4");

test("the input table, the first row and the second row are the model's cells", async () => {
  const page = await openProgram(browser);
  const steps = [
    INPUTS,
    values("200", "1.371", "50", ".600", "-150", "-1.20"),
    values("1.015", ".164", "-1.01"),
  ];
  const typed = [];
  for (const step of steps) {
    await press(page, step);
    typed.push(...step);
    assert.deepEqual(await cells(page), modelScreen(typed).cells, `after ${typed.join(" ")}`);
  }
  assert.deepEqual(page.errors, []);
});

test("a zero flux schedules one tone of 1193180/1492 Hz for 0.247 s", async () => {
  const page = await openProgram(browser);
  const keys = [...INPUTS, ...values("200", "0")];
  await press(page, keys);
  const model = modelScreen(keys);
  assert.equal(model.beeps, 1);
  assert.deepEqual(await cells(page), model.cells);
  const tones = await page.evaluate(() => magcircuitPage.tones.slice());
  assert.equal(tones.length, 1);
  assert.ok(Math.abs(tones[0].frequency - 1193180 / 1492) < 1e-9);
  assert.ok(Math.abs(tones[0].stop - tones[0].start - 0.247) < 0.001);
  // Two alerts in a row play back to back.
  await press(page, values("0"));
  const two = await page.evaluate(() => magcircuitPage.tones.slice());
  assert.equal(two.length, 2);
  assert.ok(two[1].start >= two[0].stop - 1e-6);
});

test("the end-of-calculation message blinks every 250 ms, its glyphs gone in the hidden half", async () => {
  const page = await openProgram(browser);
  const keys = [...INPUTS, ...values("200", "1.371", "50", ".600", "-150", "-1.20"),
                ...values("1.015", ".164", "-1.01"), " "];
  await press(page, keys);
  const all = await cells(page);
  assert.deepEqual(all, modelScreen(keys).cells);
  const at = all.findIndex(([ch, attr]) => attr === 0xa8 && ch !== 0x20);
  assert.ok(at >= 0, "a blinking character is on the screen");
  const row = Math.floor(at / 80), col = at % 80;
  const bits = glyph(all[at][0]);
  // The lit pixels of the glyph: dark grey when shown, the green background when hidden.
  const litColours = async () => {
    const shot = await screenshot(page);
    const colours = new Set();
    for (let y = 0; y < CELL_HEIGHT; y++) {
      for (let x = 0; x < 8; x++) {
        if (bits[y] & (0x80 >> x)) {
          colours.add(shot.pixel(col * CELL_WIDTH + x, row * CELL_HEIGHT + y).join());
        }
      }
    }
    return [...colours];
  };
  const seen = new Set();
  const framesBefore = await page.evaluate(() => magcircuitPage.stats.frames);
  const started = Date.now();
  while (seen.size < 2 && Date.now() - started < 3000) {
    for (const colour of await litColours()) seen.add(colour);
    await page.waitForTimeout(100);
  }
  assert.deepEqual([...seen].sort(), [VGA[8].join(), VGA[2].join()].sort());
  // About four repaints a second, by a timer of 250 ms and nothing faster.
  await page.waitForTimeout(1000);
  const repaints = (await page.evaluate(() => magcircuitPage.stats.frames)) - framesBefore;
  const seconds = (Date.now() - started) / 1000;
  assert.ok(repaints >= 2 * seconds && repaints <= 4 * seconds + 1, `${repaints} in ${seconds} s`);
});
