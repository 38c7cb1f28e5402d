// SPDX-License-Identifier: MIT
// Opens the built page in the system's Chromium and reads it back: the
// cells through the page's test view, the pixels from screenshots.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { dirname, extname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";
import { PNG } from "pngjs";

export const COLS = 80;
export const ROWS = 25;
export const CELL_WIDTH = 9;
export const CELL_HEIGHT = 16;

// The VGA colours of the attribute's colour numbers, as [r, g, b].
export const VGA = [
  [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170],
  [170, 85, 0], [170, 170, 170], [85, 85, 85], [85, 85, 255], [85, 255, 85],
  [85, 255, 255], [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255],
];

export function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (ctest sets it)`);
  return value;
}

// The browser: a setting, or chromium on PATH.
export function chromiumPath() {
  if (process.env.MAGCIRCUIT_CHROMIUM) return process.env.MAGCIRCUIT_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    if (existsSync(`${dir}/chromium`)) return `${dir}/chromium`;
  }
  throw new Error("no chromium on PATH");
}

// Flags that keep a headless browser off the network it has no use for.
export const QUIET_FLAGS = [
  "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync",
];

export async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: QUIET_FLAGS });
}

// A static web server of the page's folder on a free port of this machine;
// `close()` stops it, dropping the connections it holds.
export async function serveSite(folder = dirname(required("MAGCIRCUIT_PAGE"))) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".txt": "text/plain",
                  ".webmanifest": "application/manifest+json" };
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, "http://here").pathname;
    const name = path === "/" ? "index.html" : path.slice(1);
    try {
      if (name.includes("/") || name.startsWith(".")) throw new Error("not a file of the site");
      const body = await readFile(join(folder, name));
      response.writeHead(200, { "Content-Type": types[extname(name)] || "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

export function pageUrl() {
  return pathToFileURL(required("MAGCIRCUIT_PAGE")).href;
}

// A window where the screen shows at its own size, with room for the
// controls under it.
export const ROOMY = { width: 800, height: 480 };

// A fresh page with the program started and waiting for its first key; a
// device's screen and touch when asked.
export async function openProgram(browser, {
  width = ROOMY.width, height = ROOMY.height, deviceScaleFactor = 1, touch = false, initScript,
} = {}) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor, isMobile: touch, hasTouch: touch,
  });
  const page = await openIn(context, initScript);
  return page;
}

// The program's page in a new tab of a browser context.
export async function openIn(context, initScript, url = pageUrl()) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  if (initScript) await page.addInitScript(initScript);
  await page.goto(url);
  await waitIdle(page);
  page.errors = errors;
  return page;
}

// The program is waiting for an event, with no drawing step pending, or
// for the end page's button.
export async function waitIdle(page) {
  await page.waitForFunction(
    () => window.magcircuitPage && (magcircuitPage.idle() || magcircuitPage.ended()));
}

// Presses keys, named as the browser names them, each once the program waits.
// A letter of the Russian layout, which the driver's US keyboard lacks, comes
// as the keydown event a Russian keyboard sends.
export async function press(page, keys) {
  for (const key of keys) {
    if (RUSSIAN_KEYS.has(key)) {
      await page.evaluate(([k, code]) => {
        window.dispatchEvent(new KeyboardEvent("keydown", { key: k, code, cancelable: true }));
      }, [key, RUSSIAN_KEYS.get(key)]);
    } else {
      await page.keyboard.press(key === " " ? "Space" : key);
    }
    await waitIdle(page);
  }
}
const RUSSIAN_KEYS = new Map([["й", "KeyQ"], ["ц", "KeyW"], ["я", "KeyZ"], ["Ж", "Semicolon"]]);

// The keys that type each value and accept it with Enter.
export function values(...typed) {
  return typed.flatMap((value) => [...value, "Enter"]);
}

export async function cells(page) {
  return page.evaluate(() => {
    const out = [];
    for (let row = 1; row <= 25; row++) {
      for (let col = 1; col <= 80; col++) {
        const cell = magcircuitPage.cell(row, col);
        out.push([cell.ch, cell.attr]);
      }
    }
    return out;
  });
}

export async function rowText(page, row) {
  return page.evaluate((r) => magcircuitPage.rowText(r), row);
}

export async function screenText(page) {
  const rows = [];
  for (let row = 1; row <= ROWS; row++) rows.push(await rowText(page, row));
  return rows.join("\n");
}

// The cell model's screen after the same keys, from the native build.
export function modelScreen(keys) {
  const out = execFileSync(required("MAGCIRCUIT_MODEL_SCREEN"), keys, { encoding: "utf8" });
  return JSON.parse(out);
}

// Where the screen lies on the page, in CSS pixels.
export async function screenBox(page) {
  return page.locator("#screen").boundingBox();
}

// The middle of a cell (from 1) on the page.
export async function cellPoint(page, row, col) {
  const box = await screenBox(page);
  return {
    x: box.x + ((col - 0.5) * box.width) / COLS,
    y: box.y + ((row - 0.5) * box.height) / ROWS,
  };
}

// The pixels of the page's window, or of a part of it.
export async function pageShot(page, clip) {
  const png = PNG.sync.read(await page.screenshot(clip ? { clip } : {}));
  return {
    width: png.width,
    height: png.height,
    pixel(x, y) {
      const i = (y * png.width + x) * 4;
      return [png.data[i], png.data[i + 1], png.data[i + 2]];
    },
  };
}

// The screen's pixels, where it is shown at its own size.
export async function screenshot(page) {
  const box = await screenBox(page);
  if (box.width !== COLS * CELL_WIDTH || box.height !== ROWS * CELL_HEIGHT) {
    throw new Error(`the screen is ${box.width} x ${box.height}, not at its own size`);
  }
  return pageShot(page, box);
}

// The 8 x 16 glyph rows of a code, from the generated font table.
export function glyph(code) {
  const source = readFileSync(required("MAGCIRCUIT_FONT_SOURCE"), "utf8");
  const line = source.split("\n").find((l) => l.endsWith(`// ${code}`));
  return [...line.matchAll(/0x([0-9a-f]{2})/g)].map((m) => parseInt(m[1], 16));
}
