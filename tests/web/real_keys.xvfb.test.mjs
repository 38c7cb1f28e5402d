// SPDX-License-Identifier: MIT
// Real key presses, as the X server delivers them to a Chromium window with
// a display (run under xvfb-run): the browser's own actions on the keys the
// program takes never happen, while a key the page leaves to the browser
// still acts (Ctrl+R reloads), which shows the presses reach the browser.
// A headless browser cannot show this: keys sent by its driver never
// trigger the browser's shortcuts.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { test } from "node:test";
import { chromiumPath, pageUrl, QUIET_FLAGS } from "./page.mjs";
import { chromium } from "playwright-core";

// Opens the page in a fresh browser window, marks the page's JavaScript
// state, presses the key for real and says what is left of the page.
async function afterRealKey(key) {
  const browser = await chromium.launch({
    executablePath: chromiumPath(), headless: false,
    args: [...QUIET_FLAGS, "--window-position=0,0", "--window-size=800,500"],
  });
  try {
    const page = await browser.newPage();
    await page.goto(pageUrl());
    await page.waitForFunction(() => window.magcircuitPage && magcircuitPage.idle());
    await page.evaluate(() => { window.marked = true; });
    const windowId = execFileSync("xdotool", ["search", "--onlyvisible", "--class", "chromium"])
      .toString().trim().split("\n")[0];
    execFileSync("xdotool", ["windowfocus", "--sync", windowId]);
    execFileSync("xdotool", ["key", "--clearmodifiers", key]);
    await page.waitForTimeout(1000);
    return {
      kept: await page.evaluate(() => window.marked === true).catch(() => false),
      url: page.url(),
      tabs: browser.contexts()[0].pages().length,
    };
  } finally {
    await browser.close();
  }
}

test("the browser's own F5, F1, F3, F7, F12 and Alt+Left never act on the page", async () => {
  for (const key of ["F5", "F1", "F3", "F7", "F12", "alt+Left"]) {
    const result = await afterRealKey(key);
    assert.deepEqual(result, { kept: true, url: pageUrl(), tabs: 1 }, key);
  }
});

test("Ctrl+R, left to the browser, reloads the page", async () => {
  const result = await afterRealKey("ctrl+r");
  assert.equal(result.kept, false);
});
