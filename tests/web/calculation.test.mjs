// A short calculation typed on the page leaves the cells the cell model
// leaves; a zero flux sounds the tone through Web Audio.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { cells, launch, modelScreen, openProgram, press, values } from "./page.mjs";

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
