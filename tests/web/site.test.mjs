// SPDX-License-Identifier: MIT
// What a teacher publishes: the site folder holds exactly the page's files,
// the licences and the README; served from this machine the page loads
// without a failed request and keeps working offline from its service
// worker; over plain http and as a file it asks for neither.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, test } from "node:test";
import { chromium } from "playwright-core";
import {
  QUIET_FLAGS, ROOMY, cells, chromiumPath, launch, modelScreen, openIn, pageUrl, serveSite,
} from "./page.mjs";

const SITE = dirname(process.env.MAGCIRCUIT_PAGE || "");
const SOURCE = join(process.cwd(), "..", "..");

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// Every request of a page that failed or was answered with an error.
function watchRequests(page) {
  const failed = [];
  page.on("requestfailed", (request) => failed.push(`${request.url()} failed`));
  page.on("response", (response) => {
    if (response.status() >= 400) failed.push(`${response.url()} ${response.status()}`);
  });
  page.on("console", (message) => {
    if (message.type() === "error") failed.push(`console: ${message.text()}`);
  });
  return failed;
}

test("the site folder holds only the files to publish, with the licences", () => {
  assert.deepEqual(readdirSync(SITE).sort(), [
    "FONT-NOTICE.txt", "LICENSE.txt", "README.txt", "index.html", "manifest.webmanifest",
    "service-worker.js",
  ]);
  // The text files end every line in CR LF, as the Windows zip's do.
  for (const name of ["FONT-NOTICE.txt", "LICENSE.txt", "README.txt"]) {
    const text = readFileSync(join(SITE, name), "utf8");
    assert.ok(text.endsWith("\r\n") && !/[^\r]\n/.test(text), `${name} has lines without CR LF`);
  }
  assert.equal(readFileSync(join(SITE, "LICENSE.txt"), "utf8"),
               readFileSync(join(SOURCE, "LICENSE"), "utf8").replace(/\n/g, "\r\n"));
  const notice = readFileSync(join(SITE, "FONT-NOTICE.txt"), "utf8");
  assert.match(notice, /Copyright © 2000, 2001 by Dmitry Bolkhovityanov/);
  assert.match(notice, /Permission is hereby granted/);
  const readme = readFileSync(join(SITE, "README.txt"), "utf8");
  assert.match(readme, /Как опубликовать/);
  assert.match(readme, /To publish it/);
  const manifest = JSON.parse(readFileSync(join(SITE, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.start_url, "./");
});

test("served from this machine: no request fails, and the page works offline", async () => {
  const site = await serveSite(SITE);
  const context = await browser.newContext({ viewport: ROOMY });
  try {
    const page = await context.newPage();
    const failed = watchRequests(page);
    await page.goto(site.url);
    await page.waitForFunction(() => window.magcircuitPage && magcircuitPage.idle());
    const worker = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      return registration.active.scriptURL;
    });
    assert.match(worker, /service-worker\.js$/);
    assert.equal(await page.evaluate(() => document.querySelector("link[rel=manifest]") !== null),
                 true);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    assert.deepEqual(failed, []);
    await site.close();
    // No server now: the kept copy answers.
    await page.reload();
    await page.waitForFunction(() => window.magcircuitPage && magcircuitPage.idle());
    assert.deepEqual(await cells(page), modelScreen([]).cells);
  } finally {
    await context.close();
    await site.close().catch(() => {});
  }
});

test("over plain http and as a file the page installs nothing and fails no request", async () => {
  const site = await serveSite(SITE);
  const plain = await chromium.launch({
    executablePath: chromiumPath(), headless: true,
    args: [...QUIET_FLAGS, "--host-resolver-rules=MAP magcircuit.test 127.0.0.1"],
  });
  try {
    for (const [browserUsed, url] of [[plain, `http://magcircuit.test:${site.port}/`],
                                      [browser, pageUrl()]]) {
      const context = await browserUsed.newContext({ viewport: ROOMY });
      const page = await context.newPage();
      const failed = watchRequests(page);
      await page.goto(url);
      await page.waitForFunction(() => window.magcircuitPage && magcircuitPage.idle());
      assert.equal(await page.evaluate(() => window.isSecureContext && location.protocol !== "file:"),
                   false, url);
      assert.deepEqual(await cells(page), modelScreen([]).cells, url);
      const installed = await page.evaluate(async () => [
        document.querySelector("link[rel=manifest]") !== null,
        navigator.serviceWorker
          ? await navigator.serviceWorker.getRegistrations().then((r) => r.length, () => 0) : 0,
      ]);
      assert.deepEqual(installed, [false, 0], url);
      assert.deepEqual(failed, [], url);
      await context.close();
    }
  } finally {
    await plain.close();
    await site.close();
  }
});
