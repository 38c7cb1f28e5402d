// SPDX-License-Identifier: MIT
// The end page's field of who did the work: the name goes into every file
// the page saves as the terminal program's --student puts it, a field
// cleared again names no one, and a name the program refuses is said
// beside the field and saves nothing.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFile } from "node:fs/promises";
import { after, before, test } from "node:test";
import { launch, openProgram, press, required, values } from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// A calculation's input table and its first row, then Закончить.
const KEYS = [...values("800", "3", "500", "2", "0", "4"),
              ...values("200", "1.371", "50", ".600", "-150", "-1.20"), "F10", "Enter"];
// A spreadsheet would take the name for a formula, and a browser for markup.
const NAME = "=HYPERLINK(\"x\") <b>Иванов И. И.</b>, ЭЭ-21";

// The HTML report the terminal program writes after the same keys with
// --student (an empty name: none), with the second the calculation began
// left out, as it is of the page's.
function terminalHtml(student) {
  return withoutStart(execFileSync(required("MAGCIRCUIT_MODEL_SCREEN"),
                                   [`--html-student=${student}`, ...KEYS], { encoding: "utf8" }));
}
function withoutStart(html) {
  const start = /(<h2>Расчет 1, )\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,/;
  assert.match(html, start);
  return html.replace(start, "$1(начат),");
}

async function endPage() {
  const page = await openProgram(browser);
  await press(page, KEYS);
  await page.waitForFunction(() => magcircuitPage.ended());
  assert.equal(await page.locator("#student").isVisible(), true);
  return page;
}

async function saved(page, extension) {
  const download = page.waitForEvent("download");
  await page.locator(`#save-${extension}`).click();
  return readFile(await (await download).path(), "utf8");
}

async function typeName(page, name) {
  await page.locator("#student").fill("");
  await page.locator("#student").pressSequentially(name);
}

test("a name typed on the end page is in the record, the report, the CSV as text and the HTML escaped", async () => {
  const page = await endPage();
  await typeName(page, NAME);
  const csv = await saved(page, "csv");
  assert.match(csv, /\r\nстудент[,;]"'=HYPERLINK\(""x""\) <b>Иванов И\. И\.<\/b>, ЭЭ-21"\r\n/);
  const report = await saved(page, "txt");
  assert.ok(report.includes(`Студент: ${NAME}`), report);
  const html = await saved(page, "html");
  assert.ok(html.includes("=HYPERLINK(&quot;x&quot;) &lt;b&gt;Иванов И. И.&lt;/b&gt;, ЭЭ-21") ||
            html.includes("=HYPERLINK(\"x\") &lt;b&gt;Иванов И. И.&lt;/b&gt;, ЭЭ-21"), html);
  assert.doesNotMatch(html, /<b>/);
  assert.equal(withoutStart(html), terminalHtml(NAME));
  assert.ok((await page.locator("#record").textContent()).startsWith(`Студент: ${NAME}\n`));
  assert.equal(await page.locator("#student-error").isVisible(), false);
  assert.deepEqual(page.errors, []);
});

test("a name cleared again leaves the files as they are without one", async () => {
  const page = await endPage();
  const before = { csv: await saved(page, "csv"), txt: await saved(page, "txt") };
  assert.doesNotMatch(before.csv, /студент/);
  await typeName(page, "Петров П. П., ЭЭ-22");
  assert.match(await saved(page, "csv"), /\r\nстудент[,;]"Петров П\. П\., ЭЭ-22"\r\n/);
  await page.locator("#student").fill("");
  assert.equal(await saved(page, "csv"), before.csv);
  assert.equal(await saved(page, "txt"), before.txt);
  assert.equal(withoutStart(await saved(page, "html")), terminalHtml(""));
  assert.doesNotMatch(await page.locator("#record").textContent(), /Студент/);
});

test("a name the program refuses is said beside the field and no file is saved", async () => {
  const cases = [
    ["101 characters", "Я".repeat(101)],
    ["a tab", "Иванов\tИ. И."],
  ];
  const page = await endPage();
  let downloads = 0;
  page.on("download", () => { downloads++; });
  for (const [what, name] of cases) {
    await page.locator("#student").fill(name);
    await page.locator("#save-csv").click();
    assert.equal(await page.locator("#student-error").isVisible(), true, what);
    assert.match(await page.locator("#student-error").textContent(), /от 1 до 100 знаков/, what);
    assert.equal(await page.locator("#student").getAttribute("aria-invalid"), "true", what);
    assert.doesNotMatch(await page.locator("#record").textContent(), /Студент/, what);
  }
  // The longest name there is, once the field holds it, is taken and saved.
  await page.locator("#student").fill("Я".repeat(100));
  const csv = await saved(page, "csv");
  assert.equal(downloads, 1, "nothing was saved while the field was refused");
  assert.ok(csv.includes(`студент,${"Я".repeat(100)}\r\n`) ||
            csv.includes(`студент;${"Я".repeat(100)}\r\n`), csv);
  assert.equal(await page.locator("#student-error").isVisible(), false);
  assert.deepEqual(page.errors, []);
});
