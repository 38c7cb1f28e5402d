// SPDX-License-Identifier: MIT
// Keys on the page: the function keys' windows open and close as in the
// cell model, and the page keeps the browser from acting on the keys the
// program takes.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { cells, launch, modelScreen, openProgram, press } from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

test("F1 opens the help and Esc closes it", async () => {
  const page = await openProgram(browser);
  const first = await cells(page);
  await press(page, ["F1"]);
  const help = await cells(page);
  assert.deepEqual(help, modelScreen(["F1"]).cells);
  assert.notDeepEqual(help, first);
  await press(page, ["Escape"]);
  assert.deepEqual(await cells(page), first);
});

test("F5 opens the about window, any key closes it", async () => {
  const page = await openProgram(browser);
  await press(page, ["F5"]);
  assert.deepEqual(await cells(page), modelScreen(["F5"]).cells);
  await press(page, ["x"]);
  assert.deepEqual(await cells(page), modelScreen(["F5", "x"]).cells);
});

test("typed digits, Russian letters and Backspace reach the entry as in the model", async () => {
  const page = await openProgram(browser);
  const keys = ["1", "2", "й", "-", ".", "Backspace", "3", "Ж"];
  await press(page, keys);
  assert.deepEqual(await cells(page), modelScreen(keys).cells);
});

test("the browser's own use of the program's keys is prevented", async () => {
  const page = await openProgram(browser);
  // A listener added after the page's own sees whether it kept the default.
  await page.evaluate(() => {
    window.prevented = {};
    window.addEventListener("keydown", (e) => {
      window.prevented[(e.ctrlKey ? "Control+" : "") + (e.altKey ? "Alt+" : "") + e.key] =
        e.defaultPrevented;
    });
  });
  const taken = ["F1", "Escape", "F5", "Escape", "F3", "F6", "F7", "F11", "F12", "Backspace",
                 "Alt+ArrowLeft", "F10", "Escape"];
  await press(page, taken);
  await page.keyboard.press("Control+r");  // left to the browser (a reload in a real one)
  const prevented = await page.evaluate(() => window.prevented);
  for (const key of taken) assert.equal(prevented[key], true, key);
  assert.equal(prevented["Control+r"], false);
});
