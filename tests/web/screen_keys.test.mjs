// SPDX-License-Identifier: MIT
// The keys on the page: buttons named as their keys, shown at once on a
// touch screen and by a toggle elsewhere, reachable from the keyboard; the
// device's number keyboard through the hidden field; a whole calculation
// by taps alone, cell for cell the model's.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { cellPoint, cells, launch, modelScreen, openProgram, values, waitIdle } from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const NAMES = ["F1", "F5", "F10", "Esc", "Enter", "Backspace", "Space", "0", "1", "2", "3", "4",
               "5", "6", "7", "8", "9", "-", ".", "Up", "Down"];
// The browser's name of a key (as the model takes it) to its button's name.
const BUTTON_OF = { " ": "Space", Escape: "Esc", ArrowUp: "Up", ArrowDown: "Down" };

function keyButton(page, name) {
  return page.getByRole("button", { name, exact: true });
}

async function tapKeys(page, keys) {
  for (const key of keys) {
    await keyButton(page, BUTTON_OF[key] || key).tap();
    await waitIdle(page);
  }
}

test("every key of the row is a button found by its key's name", async () => {
  const page = await openProgram(browser, { width: 390, height: 844, touch: true });
  for (const name of NAMES) {
    assert.equal(await keyButton(page, name).count(), 1, name);
    assert.equal(await keyButton(page, name).isVisible(), true, name);
  }
  await page.context().close();
});

test("without touch the row is hidden until the toggle shows it", async () => {
  const page = await openProgram(browser);
  const toggle = page.getByRole("button", { name: "Клавиши на экране" });
  assert.equal(await keyButton(page, "F10").isVisible(), false);
  assert.equal(await toggle.getAttribute("aria-pressed"), "false");
  await toggle.click();
  assert.equal(await toggle.getAttribute("aria-pressed"), "true");
  await keyButton(page, "F10").click();
  await waitIdle(page);
  assert.deepEqual(await cells(page), modelScreen(["F10"]).cells);
  await keyButton(page, "Esc").click();
  await waitIdle(page);
  assert.deepEqual(await cells(page), modelScreen([]).cells);
  await toggle.click();
  assert.equal(await keyButton(page, "F10").isVisible(), false);
  await page.context().close();
});

test("from the keyboard, Tab reaches the toggle and the keys, Enter presses them", async () => {
  const page = await openProgram(browser);
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "keys-toggle");
  await page.keyboard.press("Enter");
  assert.equal(await keyButton(page, "F1").isVisible(), true);
  // The program's screen did not take the Enter.
  assert.deepEqual(await cells(page), modelScreen([]).cells);
  await page.keyboard.press("Tab");  // on to the row's first key, F1
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "F1");
  await page.keyboard.press("Enter");
  await waitIdle(page);
  assert.deepEqual(await cells(page), modelScreen(["F1"]).cells);
  await page.context().close();
});

test("a tap on the entry field opens the number keyboard, whose characters reach the field", async () => {
  const page = await openProgram(browser, { width: 390, height: 844, touch: true });
  const marker = await cellPoint(page, 15, 17);
  await page.touchscreen.tap(marker.x, marker.y);
  await waitIdle(page);
  const focused = await page.evaluate(() => [document.activeElement.id,
                                             document.activeElement.getAttribute("inputmode")]);
  assert.deepEqual(focused, ["number-input", "decimal"]);
  // A Russian keyboard's decimal comma is the program's point; "-" comes
  // from the row, whose taps leave the device's keyboard open.
  await keyButton(page, "-").tap();
  await waitIdle(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), "number-input");
  await page.keyboard.insertText("1,5");
  await waitIdle(page);
  assert.deepEqual(await cells(page), modelScreen(["-", "1", ".", "5"]).cells);
  await page.context().close();
});

const CALCULATION = [
  ...values("800", "3", "500", "2", "0", "4"),
  ...values("200", "1.371", "50", ".600", "-150", "-1.20"),
  ...values("1.015", ".164", "-1.01"),
  " ",
];

for (const [width, height] of [[390, 844], [844, 390]]) {
  test(`a whole calculation by taps alone at ${width} x ${height} is the model's`, async () => {
    const page = await openProgram(browser, { width, height, deviceScaleFactor: 2, touch: true });
    await tapKeys(page, CALCULATION);
    assert.deepEqual(await cells(page), modelScreen(CALCULATION).cells);
    await tapKeys(page, ["Enter"]);
    await page.waitForFunction(() => magcircuitPage.ended());
    assert.match(await page.locator("#record").textContent(), /Р А С Ч Е Т   О К О Н Ч Е Н/);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

// The buttons a user can see, with where they lie.
async function visibleButtons(page) {
  return page.evaluate(() => [...document.querySelectorAll("#controls button")]
    .filter((b) => b.offsetParent !== null)
    .map((b) => {
      const r = b.getBoundingClientRect();
      return { name: b.getAttribute("aria-label") || b.textContent, y: r.y, width: r.width,
               height: r.height };
    }));
}

test("on a phone on its side with its keyboard open, the keys it lacks stay in one row", async () => {
  const page = await openProgram(browser, { width: 844, height: 390, deviceScaleFactor: 2,
                                            touch: true });
  const marker = await cellPoint(page, 15, 17);
  await page.touchscreen.tap(marker.x, marker.y);
  await waitIdle(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), "number-input");
  // The device's keyboard takes the lower part of the window.
  await page.setViewportSize({ width: 844, height: 180 });
  await page.waitForFunction(() => document.getElementById("screen").getBoundingClientRect()
    .bottom <= 180);
  const buttons = await visibleButtons(page);
  assert.deepEqual(buttons.map((b) => b.name), ["F1", "F5", "F10", "Esc", "Enter", "-"]);
  assert.equal(new Set(buttons.map((b) => b.y)).size, 1, "one row");
  const screen = await page.locator("#screen").boundingBox();
  const controls = await page.locator("#controls").boundingBox();
  assert.ok(controls.height <= 44 + 8 + 0.5, `the row is ${controls.height} px high`);
  assert.ok(screen.height >= 180 - controls.height - 2, `the screen is ${screen.height} px high`);
  // Typing still reaches the entry, and "-" from the row too.
  await keyButton(page, "-").tap();
  await page.keyboard.insertText("5");
  await waitIdle(page);
  assert.deepEqual(await cells(page), modelScreen(["-", "5"]).cells);
  // With the device's keyboard closed the whole row is back.
  await page.locator("#number-input").blur();
  await page.setViewportSize({ width: 844, height: 390 });
  const all = (await visibleButtons(page)).map((b) => b.name);
  for (const name of NAMES) assert.ok(all.includes(name), name);
  await page.context().close();
});

test("every on-screen key and the toggle are at least 44 x 44 CSS pixels", async () => {
  for (const [width, height, touch] of [[390, 844, true], [1366, 768, false]]) {
    const page = await openProgram(browser, { width, height, touch });
    if (!touch) await page.getByRole("button", { name: "Клавиши на экране" }).click();
    const buttons = await visibleButtons(page);
    assert.ok(buttons.length >= NAMES.length + 1);
    for (const b of buttons) {
      assert.ok(b.width >= 44 && b.height >= 44, `${b.name}: ${b.width} x ${b.height} at ${width}`);
    }
    await page.context().close();
  }
});

test("Tab never stops on the hidden number field", async () => {
  const page = await openProgram(browser, { width: 390, height: 844, touch: true });
  const stops = [];
  for (let i = 0; i < NAMES.length + 4; i++) {
    await page.keyboard.press("Tab");
    stops.push(await page.evaluate(() => document.activeElement.id ||
                                         document.activeElement.getAttribute("aria-label") ||
                                         document.activeElement.textContent));
  }
  assert.ok(stops.includes("keys-toggle") && stops.includes("F1"), stops.join(" "));
  assert.ok(!stops.includes("number-input"), stops.join(" "));
  await page.context().close();
});
