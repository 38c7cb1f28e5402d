// SPDX-License-Identifier: MIT
// The finish menu by key and by click, and the end page of a run.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { readFile } from "node:fs/promises";
import {
  cellPoint, cells, launch, modelScreen, openProgram, press, rowText, values,
  waitIdle,
} from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

async function findText(page, text) {
  for (let row = 1; row <= 25; row++) {
    const col = (await rowText(page, row)).indexOf(text);
    if (col >= 0) return { row, col: col + 1 };
  }
  return null;
}

async function clickCell(page, { row, col }) {
  const point = await cellPoint(page, row, col);
  await page.mouse.click(point.x, point.y);
  await waitIdle(page);
}

async function endPageShown(page) {
  await page.waitForFunction(() => magcircuitPage.ended());
  return page.locator("#record").textContent();
}

test("F10 opens the menu and Esc closes it", async () => {
  const page = await openProgram(browser);
  const first = await cells(page);
  await press(page, ["F10"]);
  assert.deepEqual(await cells(page), modelScreen(["F10"]).cells);
  await press(page, ["Escape"]);
  assert.deepEqual(await cells(page), first);
});

test("a click on the F10 label opens the menu, a click on Закончить ends the run", async () => {
  const page = await openProgram(browser);
  const label = await findText(page, "F10");
  assert.ok(label, "the title bar shows the F10 label");
  await clickCell(page, label);
  assert.deepEqual(await cells(page), modelScreen(["F10"]).cells);
  const item = await findText(page, "Закончить");
  assert.ok(item, "the menu shows Закончить");
  await clickCell(page, item);
  assert.match(await endPageShown(page), /анализ магнитных цепей/);
});

test("Закончить shows the end page as text, and Начать заново starts again", async () => {
  const page = await openProgram(browser);
  const first = await cells(page);
  await page.keyboard.press("F10");
  await waitIdle(page);
  await page.keyboard.press("Enter");
  const record = await endPageShown(page);
  assert.match(record, /magcircuit .* - анализ магнитных цепей/);
  assert.equal(await page.locator("#save-txt").isVisible(), true);
  // Keys on the end page stay with the page: they start nothing.
  await page.keyboard.press("Enter");
  assert.equal(await page.evaluate(() => magcircuitPage.ended()), true);
  const download = page.waitForEvent("download");
  await page.locator("#save-txt").click();
  assert.equal((await download).suggestedFilename(), "magcircuit.txt");
  await page.locator("#again").click();
  await waitIdle(page);
  assert.equal(await page.evaluate(() => magcircuitPage.ended()), false);
  assert.deepEqual(await cells(page), first);
});

test("after a calculation the end page holds its record, the report and the numbers to save", async () => {
  const page = await openProgram(browser);
  await press(page, [...values("800", "3", "500", "2", "0", "4"),
                     ...values("200", "1.371", "50", ".600", "-150", "-1.20")]);
  await press(page, ["F10", "Enter"]);
  const record = await endPageShown(page);
  // The input table and the first row as typed, then the credit line.
  for (const typed of ["800", "500", "1.371", "-1.20"]) assert.ok(record.includes(typed), typed);
  assert.match(record, /анализ магнитных цепей/);
  assert.equal(await page.locator("#save-csv").isVisible(), true);
  const csvDownload = page.waitForEvent("download");
  await page.locator("#save-csv").click();
  const csv = await readFile(await (await csvDownload).path(), "utf8");
  assert.equal((await csvDownload).suggestedFilename(), "magcircuit.csv");
  assert.match(csv, /1\.371/);
  const txtDownload = page.waitForEvent("download");
  await page.locator("#save-txt").click();
  const report = await readFile(await (await txtDownload).path(), "utf8");
  assert.ok(report.includes("1.371"));
});

test("data that divide by zero end on the page with the tables and the report", async () => {
  const page = await openProgram(browser);
  // Branch 1 without air gap at Um 0: the node equation divides by zero.
  await press(page, [...values("100", "0", "50", "1", "50", "1"), ...values("0", "2")]);
  const record = await endPageShown(page);
  assert.match(record, /деление на ноль или переполнение/);
  assert.ok(record.includes("║ 100   │ 0    │ 50    │ 1    │ 50    │ 1    ║"), record);
  assert.doesNotMatch(record, /анализ магнитных цепей/);  // the credit line is a normal end's
  assert.deepEqual(page.errors, []);
});

test("a calculation ended by Space shows its charts on the end page and saves them in the HTML report", async () => {
  const page = await openProgram(browser);
  await press(page, [...values("800", "3", "500", "2", "0", "4"),
                     ...values("200", "1.371", "50", ".600", "-150", "-1.20"),
                     ...values("1.015", ".164", "-1.01", ".887", ".113", "-.966"),
                     " ", "Enter"]);
  await endPageShown(page);
  // The end page's charts: one polyline per branch, a point per table row
  // (rows 1 to 3; errors from row 2 on).
  const shown = await page.evaluate(() => [...document.querySelectorAll("#charts svg")].map(
    (svg) => [svg.dataset.chart,
              [...svg.querySelectorAll("polyline")].map((p) => p.points.numberOfItems)]));
  assert.deepEqual(shown, [["voltage", [3, 3, 3]], ["error", [2, 2, 2]]]);
  assert.equal(await page.locator("#save-html").isVisible(), true);
  const download = page.waitForEvent("download");
  await page.locator("#save-html").click();
  assert.equal((await download).suggestedFilename(), "magcircuit.html");
  const html = await readFile(await (await download).path(), "utf8");
  assert.doesNotMatch(html, /<script/i);
  assert.doesNotMatch(html, /(src|href)=/i, "nothing from outside the file");
  // The saved report at the width of an A4 page's text (180 mm) in print:
  // its charts are the page's, and no table runs over the edge.
  const report = await browser.newPage({ viewport: { width: 680, height: 960 } });
  await report.setContent(html);
  await report.emulateMedia({ media: "print" });
  const fits = await report.evaluate(() => ({
    charts: [...document.querySelectorAll("svg.chart")].map((svg) => svg.dataset.chart),
    overflow: [...document.querySelectorAll("table, svg")].filter(
      (e) => e.getBoundingClientRect().right > document.documentElement.clientWidth + 0.5).length,
    rows: document.querySelectorAll("table.iteration tr.result").length,
  }));
  assert.deepEqual(fits, { charts: ["voltage", "error"], overflow: 0, rows: 1 });
  // Chromium's A4 PDF of it: the calculation, tables and charts, on one page.
  const pdf = (await report.pdf({ format: "A4" })).toString("latin1");
  assert.equal((pdf.match(/\/Type\s*\/Page[^s]/g) || []).length, 1);
  await report.close();
});
