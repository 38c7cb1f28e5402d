// SPDX-License-Identifier: MIT
// Nothing lost when the tab closes: leaving a calculation in progress asks
// first; the work is kept after every completed row and offered, with its
// files and a button to discard it, by the next page; what is saved,
// discarded or older than 12 hours is removed.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { after, before, test } from "node:test";
import {
  ROOMY, cells, launch, modelScreen, openIn, openProgram, press, values, waitIdle,
} from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const INPUTS = values("800", "3", "500", "2", "0", "4");
const ROW_1 = values("200", "1.371", "50", ".600", "-150", "-1.20");

async function keptRuns(page) {
  return page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("magcircuit.")));
}

// Whether leaving the page now asks first: the question (turned down, so
// the page stays) or the reloaded page's load, whichever comes.
async function reloadAsks(page) {
  const asked = page.waitForEvent("dialog", { timeout: 60000 }).then(async (dialog) => {
    const type = dialog.type();
    await dialog.dismiss();
    return type;
  });
  const reloaded = page.waitForEvent("load", { timeout: 60000 }).then(() => null);
  page.evaluate(() => location.reload()).catch(() => {});
  const result = await Promise.race([asked, reloaded]);
  asked.catch(() => {});
  reloaded.catch(() => {});
  return result;
}

test("a reload asks first only while a calculation is in progress", async () => {
  const page = await openProgram(browser);
  await press(page, ["1"]);  // a key, so the page may ask; no calculation yet
  assert.equal(await page.evaluate(() => magcircuitPage.inProgress()), false);
  await press(page, ["Backspace", ...INPUTS, ...ROW_1]);
  assert.equal(await reloadAsks(page), "beforeunload");
  // Staying keeps the page as it was.
  await waitIdle(page);
  assert.equal(await page.evaluate(() => magcircuitPage.inProgress()), true);
  // Once the calculation has ended, nothing is lost by leaving.
  await press(page, values("1.015", ".164", "-1.01"));
  await press(page, [" "]);
  assert.equal(await page.evaluate(() => magcircuitPage.inProgress()), false);
  assert.equal(await reloadAsks(page), null);
  await page.context().close();
});

test("after a forced close the next page offers the record and its files", async () => {
  const context = await browser.newContext({ viewport: ROOMY, acceptDownloads: true });
  const first = await openIn(context);
  await press(first, [...INPUTS, ...ROW_1, "1"]);  // row 2 begun, not complete
  await first.close();  // as a crash or a killed tab: no question asked
  const page = await openIn(context);
  await page.waitForFunction(() => magcircuitPage.offered());
  const record = await page.locator("#record").textContent();
  for (const typed of ["800", "500", "1.371", "-1.20"]) assert.ok(record.includes(typed), typed);
  assert.equal(await page.locator("#end-title").isVisible(), true);
  // Saving a file removes the kept copy; the other file is still there to save.
  const download = page.waitForEvent("download");
  await page.locator("#save-csv").click();
  const csv = await readFile(await (await download).path(), "utf8");
  assert.match(csv, /^1,идет,1,800,3,500,2,0,4,200,1\.371,50,0\.6,-150,-1\.2,,,,\r$/m);
  assert.deepEqual(await keptRuns(page), []);
  assert.equal(await page.locator("#save-txt").isVisible(), true);
  await page.getByRole("button", { name: "Закрыть" }).click();
  assert.equal(await page.evaluate(() => magcircuitPage.offered()), false);
  await context.close();
});

test("a discarded run is removed, and keys reach the program again", async () => {
  const context = await browser.newContext({ viewport: ROOMY });
  const first = await openIn(context);
  await press(first, [...INPUTS]);
  await first.close();
  const page = await openIn(context);
  await page.waitForFunction(() => magcircuitPage.offered());
  await page.keyboard.press("F10");  // the panel keeps the keys
  assert.deepEqual(await cells(page), modelScreen([]).cells);
  await page.getByRole("button", { name: "Удалить" }).click();
  assert.deepEqual(await keptRuns(page), []);
  assert.equal(await page.evaluate(() => magcircuitPage.offered()), false);
  await press(page, ["F10"]);
  assert.deepEqual(await cells(page), modelScreen(["F10"]).cells);
  const reopened = await openIn(context);
  assert.equal(await reopened.evaluate(() => magcircuitPage.offered()), false);
  await context.close();
});

// Runs kept by earlier pages, `hoursAgo` old, put in place before the page loads.
function keptBefore(runs) {
  return (list) => {
    if (sessionStorage.getItem("seeded")) return;
    sessionStorage.setItem("seeded", "1");
    for (const run of list) {
      localStorage.setItem(`magcircuit.work.1.${run.name}`, JSON.stringify({
        version: 2, savedAt: Date.now() - run.hoursAgo * 3600 * 1000, shown: run.shown,
        chartRows: [], files: [{ name: "magcircuit.txt", label: "txt", contents: run.shown }],
      }));
    }
  };
}

test("only a run of the last 12 hours is offered; older ones are removed", async () => {
  const context = await browser.newContext({ viewport: ROOMY });
  await context.addInitScript(keptBefore(), [
    { name: "old", hoursAgo: 13, shown: "work of yesterday" },
    { name: "recent", hoursAgo: 11.5, shown: "work of this morning" },
    { name: "newest", hoursAgo: 1, shown: "work of this hour" },
  ]);
  const page = await openIn(context);
  await page.waitForFunction(() => magcircuitPage.offered());
  assert.equal(await page.locator("#record").textContent(), "work of this hour");
  assert.deepEqual((await keptRuns(page)).sort(), ["magcircuit.work.1.newest", "magcircuit.work.1.recent"]);
  // Runs that merely grew old are removed without a word.
  assert.equal(await page.locator("#page-notes").isVisible(), false);
  // Discarding one shows the next.
  await page.getByRole("button", { name: "Удалить" }).click();
  assert.equal(await page.locator("#record").textContent(), "work of this morning");
  await context.close();
});

test("a run saved from its end page is no longer kept", async () => {
  const page = await openProgram(browser);
  await press(page, [...INPUTS, ...ROW_1]);
  assert.equal((await keptRuns(page)).length, 1);
  await press(page, ["F10", "Enter"]);
  await page.waitForFunction(() => magcircuitPage.ended());
  assert.equal((await keptRuns(page)).length, 1, "kept until saved");
  const download = page.waitForEvent("download");
  await page.locator("#save-txt").click();
  await download;
  assert.deepEqual(await keptRuns(page), []);
  await page.context().close();
});
