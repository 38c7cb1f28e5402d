// SPDX-License-Identifier: MIT
// The end page of a finished calculation keeps its statements (the answer
// and the 5 % criterion) in view, without scrolling inside a box, on a
// laptop's screen, a tall desktop's and a phone held sideways; the record's
// tables may scroll.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launch, openProgram, press, values } from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// The statements' box, where it lies and whether it must scroll.
async function statementsBox(page) {
  return page.evaluate(() => {
    const box = document.getElementById("statements");
    const r = box.getBoundingClientRect();
    return {
      text: box.textContent, hidden: box.hidden,
      top: r.top, bottom: r.bottom, left: r.left, right: r.right,
      scrolls: box.scrollHeight > box.clientHeight + 1 || box.scrollWidth > box.clientWidth + 1,
      width: window.innerWidth, height: window.innerHeight,
    };
  });
}

// Every button of the page in view too, or the student could not save.
async function buttonsInView(page) {
  return page.evaluate(() => [...document.querySelectorAll("#end button")].every((b) => {
    const r = b.getBoundingClientRect();
    return r.top >= 0 && r.bottom <= window.innerHeight && r.left >= 0 &&
           r.right <= window.innerWidth;
  }));
}

const SIZES = [
  { name: "laptop 1366 x 768", width: 1366, height: 768, touch: false },
  { name: "desktop 1280 x 900", width: 1280, height: 900, touch: false },
  { name: "phone held sideways 844 x 390", width: 844, height: 390, touch: true },
];

// Rows 1 to 3 of a converging circuit, then Space and Enter.
const SESSION = [
  ...values("800", "3", "500", "2", "0", "4"),
  ...values("200", "1.371", "50", ".600", "-150", "-1.20"),
  ...values("1.015", ".164", "-1.01"),
  ...values(".887", ".113", "-.966"),
  " ", "Enter",
];

for (const size of SIZES) {
  test(`the statements are in view at ${size.name}`, async () => {
    const page = await openProgram(browser, size);
    await press(page, SESSION);
    await page.waitForFunction(() => magcircuitPage.ended());
    const box = await statementsBox(page);
    assert.equal(box.hidden, false);
    assert.match(box.text, /^Результат по строке 3 /);
    assert.match(box.text, /критерий 5 %: не выполнен/);
    assert.match(box.text, /Невязка/);
    assert.ok(box.top >= 0 && box.left >= 0, JSON.stringify(box));
    assert.ok(box.bottom <= box.height && box.right <= box.width, JSON.stringify(box));
    assert.equal(box.scrolls, false, "the statements' box scrolls");
    // The record keeps the tables, not the statements twice.
    const record = await page.locator("#record").textContent();
    assert.match(record, /Р А С Ч Е Т   О К О Н Ч Е Н/);
    assert.equal(record.includes("Результат по строке"), false);
    assert.equal(await buttonsInView(page), true);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}
