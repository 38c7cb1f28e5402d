// SPDX-License-Identifier: MIT
// What the page keeps is untrusted: any local page can write the storage
// pages opened as files share. Each hostile or malformed entry is removed
// with one line on the page, no script from it runs, its markup is shown
// as text, and the keys still reach the program; a run another tab works
// on is not offered; a full storage is said once.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import {
  ROOMY, cells, launch, modelScreen, openIn, press, values, waitIdle,
} from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const INPUTS = values("800", "3", "500", "2", "0", "4");
const ROW_1 = values("200", "1.371", "50", ".600", "-150", "-1.20");
const HOUR = 3600 * 1000;
const KEY = "magcircuit.work.1700000000000.abc123";
// Markup that counts in window.ran if it ever runs.
const MARKUP = '<img src="x" onerror="window.ran=(window.ran||0)+1">' +
               '<svg onload="window.ran=(window.ran||0)+1"></svg><script>window.ran=1</script>';

const SHORT_MARKUP = '<img src="x" onerror="window.ran=1">';

// A run as the page keeps it, changed by `over`; `savedAt` is hours ago.
function entry(over = {}, hoursAgo = 0.1) {
  return {
    version: 2, savedAt: -hoursAgo, shown: "Записи работы",
    chartRows: [[1, 200, 50, -150, null, null, null], [2, 110, 11, -90, 26, 44, 9]],
    files: [{ name: "magcircuit.txt", label: "Сохранить отчёт (.txt)", contents: "отчёт" }],
    ...over,
  };
}

// Entries that are no run the page kept: [what, key, value as stored].
const BAD = [
  ["an older page's downloads list of [null]", KEY,
   { savedAt: -0.1, shown: "x", downloads: [null] }],
  ["files [null]", KEY, entry({ files: [null] })],
  ["files [{}]", KEY, entry({ files: [{}] })],
  ["no files", KEY, entry({ files: [] })],
  ["text that is not JSON", KEY, "{\"version\":2,"],
  ["null", KEY, "null"],
  ["a number", KEY, "42"],
  ["an array", KEY, "[1,2,3]"],
  ["a time as text", KEY, entry({ savedAt: String(Date.now()) })],
  ["a time a day ahead", KEY, entry({}, -24)],
  ["a record that is not text", KEY, entry({ shown: { text: MARKUP } })],
  ["a record of 1 200 000 characters", KEY, entry({ shown: "Ж".repeat(1200000) })],
  ["chart markup for the numbers", KEY, entry({ chartRows: MARKUP })],
  ["markup among the chart numbers", KEY,
   entry({ chartRows: [[1, MARKUP, 50, -150, null, null, null]] })],
  ["chart rows out of order", KEY, entry({ chartRows: [[2, 110, 11, -90, 26, 44, 9]] })],
  ["an error in row 1", KEY, entry({ chartRows: [[1, 200, 50, -150, 5, 5, 5]] })],
  ["nine chart rows", KEY,
   entry({ chartRows: [...Array(9).keys()].map((i) => [i + 1, 1, 1, 1, i ? 1 : null, i ? 1 : null,
                                                       i ? 1 : null]) })],
  ["a file of another name", KEY,
   entry({ files: [{ name: "../magcircuit.exe", label: "x", contents: "MZ" }] })],
  ["the same file twice", KEY,
   entry({ files: [{ name: "magcircuit.txt", label: "a", contents: "1" },
                   { name: "magcircuit.txt", label: "b", contents: "2" }] })],
  ["file contents that are not text", KEY,
   entry({ files: [{ name: "magcircuit.txt", label: "x", contents: 12 }] })],
  ["a label of 1000 characters", KEY,
   entry({ files: [{ name: "magcircuit.txt", label: "x".repeat(1000), contents: "1" }] })],
  ["a key of another form", `magcircuit.work.${MARKUP}`, entry()],
];

// Puts one entry in place once, before the page's first load.
function seed(list) {
  if (sessionStorage.getItem("seeded")) return;
  sessionStorage.setItem("seeded", "1");
  for (const [key, value] of list) {
    let text = value;
    if (typeof value !== "string") {
      const v = { ...value };
      if (typeof v.savedAt === "number") v.savedAt = Date.now() + v.savedAt * 3600 * 1000;
      text = JSON.stringify(v);
    }
    localStorage.setItem(key, text);
  }
}

async function openSeeded(entries) {
  const context = await browser.newContext({ viewport: ROOMY, acceptDownloads: true });
  await context.addInitScript(seed, entries);
  const page = await openIn(context);
  // The stored work is looked at once the first frame is drawn.
  await page.waitForFunction(() => magcircuitPage.stats.firstFrameAt > 0);
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
  return page;
}

async function keptRuns(page) {
  return page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("magcircuit.")));
}

async function notes(page) {
  return page.locator("#page-notes p").allTextContents();
}

// The page still works: its keys reach the program, and nothing ran.
async function assertWorking(page) {
  await press(page, ["8"]);
  assert.deepEqual(await cells(page), modelScreen(["8"]).cells);
  assert.equal(await page.evaluate(() => window.ran), undefined, "a script from storage ran");
  assert.equal(await page.locator("img, #end script, [onerror], [onload]").count(), 0);
  assert.deepEqual(page.errors, []);
}

for (const [what, key, value] of BAD) {
  test(`a kept entry with ${what} is removed with a line on the page`, async () => {
    const page = await openSeeded([[key, value]]);
    assert.equal(await page.evaluate(() => magcircuitPage.offered()), false);
    assert.deepEqual(await keptRuns(page), []);
    assert.deepEqual(await notes(page), ["Сохраненная работа, которую нельзя прочесть, удалена."]);
    await assertWorking(page);
    await page.context().close();
  });
}

test("many bad entries beside a good one: the good one is offered, the line said once", async () => {
  const page = await openSeeded([...BAD.slice(0, 6).map(([, , value], i) =>
    [`magcircuit.work.${i}.bad`, value]), [KEY, entry()]]);
  assert.equal(await page.evaluate(() => magcircuitPage.offered()), true);
  assert.deepEqual(await keptRuns(page), [KEY]);
  assert.equal((await notes(page)).length, 1);
  await page.getByRole("button", { name: "Закрыть" }).click();
  await assertWorking(page);
  await page.context().close();
});

test("an old entry, however malformed, is removed without a word", async () => {
  const page = await openSeeded([[KEY, { savedAt: -13, shown: MARKUP, downloads: [null] }]]);
  assert.deepEqual(await keptRuns(page), []);
  assert.deepEqual(await notes(page), []);
  await assertWorking(page);
  await page.context().close();
});

test("markup in a kept record and label is shown as text; the charts come from the numbers", async () => {
  const page = await openSeeded([[KEY, entry({
    shown: MARKUP, charts: MARKUP,
    files: [{ name: "magcircuit.html", label: SHORT_MARKUP, contents: MARKUP }],
  })]]);
  assert.equal(await page.evaluate(() => magcircuitPage.offered()), true);
  assert.equal(await page.locator("#record").textContent(), MARKUP);
  assert.equal(await page.locator("#save-html").textContent(), SHORT_MARKUP);
  // Two charts, drawn by the program from the two rows' numbers.
  assert.equal(await page.locator("#charts svg").count(), 2);
  assert.match(await page.locator("#charts").innerHTML(), /^<figure><svg /);
  assert.deepEqual(await notes(page), []);
  const download = page.waitForEvent("download");
  await page.locator("#save-html").click();
  assert.equal((await download).suggestedFilename(), "magcircuit.html");
  await page.getByRole("button", { name: "Закрыть" }).click();
  await assertWorking(page);
  await page.context().close();
});

test("a run another tab is working on is not offered; once that tab is gone it is", async () => {
  const context = await browser.newContext({ viewport: ROOMY });
  const first = await openIn(context);
  await press(first, [...INPUTS, ...ROW_1]);
  const second = await openIn(context);
  await second.waitForFunction(() => magcircuitPage.stats.firstFrameAt > 0);
  // The first tab's answer takes a moment; an offer made before it is taken back.
  await second.waitForTimeout(500);
  assert.equal(await second.evaluate(() => magcircuitPage.offered()), false);
  // The first tab's run is still there for it, and it goes on.
  await press(first, values("1"));
  assert.equal((await keptRuns(first)).length, 1);
  await first.close();  // as a crash: no question asked
  const third = await openIn(context);
  await third.waitForFunction(() => magcircuitPage.offered());
  assert.match(await third.locator("#record").textContent(), /1\.371/);
  await context.close();
});

test("a full storage is said once on the page, and the calculation goes on", async () => {
  const fill = () => {
    if (sessionStorage.getItem("filled")) return;
    sessionStorage.setItem("filled", "1");
    let size = 1 << 20;
    for (let i = 0; size >= 16; i++) {
      try {
        localStorage.setItem(`filler.${i}`, "x".repeat(size));
      } catch {
        size >>= 1;
      }
    }
  };
  const context = await browser.newContext({ viewport: ROOMY });
  await context.addInitScript(fill);
  const page = await openIn(context);
  await press(page, [...INPUTS, ...ROW_1, ...values("1.015", ".164", "-1.01")]);
  const lines = await notes(page);
  assert.equal(lines.length, 1, JSON.stringify(lines));
  assert.match(lines[0], /заполнена/);
  assert.deepEqual(await cells(page), modelScreen([...INPUTS, ...ROW_1,
                                                   ...values("1.015", ".164", "-1.01")]).cells);
  await waitIdle(page);
  await context.close();
});
