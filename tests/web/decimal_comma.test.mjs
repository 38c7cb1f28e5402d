// SPDX-License-Identifier: MIT
// A decimal comma is the program's point however it is typed: by a key
// event (the comma key, a keypad's decimal key that sends ",", either with
// the focus on the page or in the hidden number field) and by the number
// field's input events, where no key event comes. Each leaves the cells
// the cell model leaves for the same value typed with ".". A comma that
// was dropped would make "1,5" the value 15 in the input table, and in
// row 3, where any other key erases, "1,2" would become "2".
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { cells, launch, modelScreen, openProgram, press, values, waitIdle } from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// A key as the browser's own input pipeline gets it from a keyboard.
async function realKey(page, key, code, keyCode) {
  const session = await page.context().newCDPSession(page);
  const fields = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
  await session.send("Input.dispatchKeyEvent", { type: "keyDown", text: key, ...fields });
  await session.send("Input.dispatchKeyEvent", { type: "keyUp", ...fields });
  await session.detach();
}

async function openNumberField(page) {
  await page.evaluate(() => document.getElementById("keys-toggle").click());
  await page.getByRole("button", { name: "Клавиатура" }).click();
  assert.equal(await page.evaluate(() => document.activeElement.id), "number-input");
}

// How the characters of a value reach the page; `text` holds one comma.
const WAYS = [
  ["the comma key", async (page, text) => {
    for (const ch of text) await page.keyboard.press(ch === "," ? "Comma" : ch);
  }],
  ["a keypad's decimal key sending \",\"", async (page, text) => {
    for (const ch of text) {
      if (ch === ",") await realKey(page, ",", "NumpadDecimal", 110);
      else await page.keyboard.press(ch);
    }
  }],
  ["the keypad's key with the focus in the number field", async (page, text) => {
    await openNumberField(page);
    for (const ch of text) {
      if (ch === ",") await realKey(page, ",", "NumpadDecimal", 110);
      else await page.keyboard.press(ch);
    }
    assert.equal(await page.inputValue("#number-input"), "", "nothing is left in the field");
  }],
  ["the number field's input events", async (page, text) => {
    await openNumberField(page);
    await page.keyboard.insertText(text);
  }],
];

const INPUTS = values("800", "3", "500", "2", "0", "4");
const TWO_ROWS = [...values("200", "1.371", "50", ".600", "-150", "-1.20"),
                  ...values("1.015", ".164", "-1.01")];
// Where the value is typed: the keys before it, and the value.
const PLACES = [
  ["an input-table cell", [], "1,5"],
  ["a flux cell of row 3", [...INPUTS, ...TWO_ROWS], "1,2"],
];

for (const [place, before, text] of PLACES) {
  for (const [way, type] of WAYS) {
    test(`"${text}" in ${place} by ${way} is "${text.replace(",", ".")}"`, async () => {
      const page = await openProgram(browser);
      await press(page, before);
      await type(page, text);
      await waitIdle(page);
      await page.keyboard.press("Enter");
      await waitIdle(page);
      const withPoint = [...before, ...values(text.replace(",", "."))];
      assert.deepEqual(await cells(page), modelScreen(withPoint).cells);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }
}
