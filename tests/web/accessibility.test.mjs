// SPDX-License-Identifier: MIT
// The page as Chromium's accessibility tree gives it to a screen reader:
// the screen's label, the status line and the entry field's text in live
// regions, and the text of a help window while it is open.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launch, openProgram, press } from "./page.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

// The nodes of the tree that are not ignored: role, name, and the text of
// their static text children, found from the node's live-region setting.
async function accessibilityTree(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  await session.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const text = (node) => {
    if (!node) return "";
    if (node.role && node.role.value === "StaticText") return node.name ? node.name.value : "";
    return (node.childIds || []).map((id) => text(byId.get(id))).join("");
  };
  return nodes.filter((n) => !n.ignored).map((n) => ({
    role: n.role ? n.role.value : "",
    name: n.name ? n.name.value : "",
    live: ((n.properties || []).find((p) => p.name === "live") || { value: {} }).value.value,
    text: text(n),
  }));
}

function liveRegion(tree, name) {
  return tree.find((n) => n.name === name && n.live === "polite");
}

test("the screen has a label and the status line is in a live region", async () => {
  const page = await openProgram(browser);
  const tree = await accessibilityTree(page);
  assert.ok(tree.some((n) => n.role === "image" && /magcircuit/.test(n.name)), "the screen's label");
  const status = tree.find((n) => n.role === "status");
  assert.ok(status, "a status region");
  // Read as words, not letter by letter.
  assert.equal(status.text, "ВВОД МДС И R0 МАГНИТНЫХ");
  assert.equal(status.live, "polite");
});

test("the entry field's text is announced as it is typed", async () => {
  const page = await openProgram(browser);
  await press(page, ["8", "0"]);
  assert.equal(liveRegion(await accessibilityTree(page), "Поле ввода").text, "80");
  await press(page, ["Backspace"]);
  assert.equal(liveRegion(await accessibilityTree(page), "Поле ввода").text, "8");
});

test("the help window's text is readable while it is open", async () => {
  const page = await openProgram(browser);
  const windowText = async () => {
    const region = liveRegion(await accessibilityTree(page), "Окно");
    return region ? region.text : "";
  };
  assert.equal(await windowText(), "");
  await press(page, ["F1"]);
  const help = liveRegion(await accessibilityTree(page), "Окно");
  assert.ok(help, "a region with the window's text");
  assert.match(help.text, /Ввод завершается клавишей <Enter>/);
  assert.doesNotMatch(help.text, /[═║╔╗╚╝]/);
  await press(page, ["Escape"]);
  assert.equal(await windowText(), "");
});

test("the about window's text is readable while it is open", async () => {
  const page = await openProgram(browser);
  await press(page, ["F5"]);
  const about = liveRegion(await accessibilityTree(page), "Окно");
  assert.ok(about && about.text.length > 20, JSON.stringify(about));
  await press(page, ["x"]);
  assert.equal(liveRegion(await accessibilityTree(page), "Окно").text, "");
});
