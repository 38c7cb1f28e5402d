// SPDX-License-Identifier: MIT
// The page as Chromium's accessibility tree gives it to a screen reader:
// the screen's label, the status line as words, the value being typed
// named, the entry field's text and each completed row in live regions,
// the text of a help window while it is open, the finish menu as a menu;
// and a whole calculation done through the tree alone, as a screen reader
// user does it.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launch, openProgram, press, values } from "./page.mjs";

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

// The texts a screen reader has: the live regions' texts by name, the
// open menu with the item its active descendant names.
async function spoken(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  await session.detach();
  const tree = await accessibilityTree(page);
  const region = (name) => (liveRegion(tree, name) || { text: "" }).text;
  const menuNode = nodes.find((n) => !n.ignored && n.role && n.role.value === "menu");
  let menu = null;
  if (menuNode) {
    const active = (menuNode.properties || []).find((p) => p.name === "activedescendant");
    const items = nodes.filter((n) => n.parentId === menuNode.nodeId && n.role.value === "menuitem");
    const selected = items.find((n) => active &&
      n.backendDOMNodeId === active.value.relatedNodes[0].backendDOMNodeId);
    menu = { name: menuNode.name.value, items: items.map((n) => n.name.value),
             selected: selected ? selected.name.value : "" };
  }
  return {
    status: tree.find((n) => n.role === "status" && n.name === "Строка состояния").text,
    field: region("Вводится"), entry: region("Поле ввода"), row: region("Строка таблицы"),
    window: region("Окно"), menu,
  };
}

// Waits until what is spoken passes the check, as a listener waits for the
// announcement; returns it.
async function until(page, check) {
  for (let tries = 0; tries < 400; tries++) {
    const now = await spoken(page);
    if (check(now)) return now;
    await page.waitForTimeout(25);
  }
  throw new Error(`not announced: ${JSON.stringify(await spoken(page))}`);
}

test("the value being typed is named, with the voltage its flux is read at", async () => {
  const page = await openProgram(browser);
  const names = [];
  for (const value of ["800", "3", "500", "2", "0", "4", "200", "1.371"]) {
    names.push((await spoken(page)).field);
    await press(page, values(value));
  }
  names.push((await spoken(page)).field);
  assert.deepEqual(names, [
    "ветвь 1, МДС IW", "ветвь 1, Rm0 / 100 000", "ветвь 2, МДС IW", "ветвь 2, Rm0 / 100 000",
    "ветвь 3, МДС IW", "ветвь 3, Rm0 / 100 000", "ветвь 1, напряжение Um, строка 1",
    "ветвь 1, поток Ф, строка 1, при Um 200 А", "ветвь 2, напряжение Um, строка 1",
  ]);
  // The number field, which the device's keyboard types into, has the same name.
  assert.equal(await page.locator("#number-input").getAttribute("aria-label"),
               "Ввод числа: ветвь 2, напряжение Um, строка 1");
});

test("each completed row is announced with the values the table shows", async () => {
  const page = await openProgram(browser);
  await press(page, [...values("800", "3", "500", "2", "0", "4"),
                     ...values("200", "1.371", "50", ".600", "-150", "-1.20")]);
  assert.equal((await spoken(page)).row,
               "строка 1: Um1 200 А, Ф1 1,371; Um2 50 А, Ф2 0,600; Um3 -150 А, Ф3 -1,20");
  assert.equal((await spoken(page)).field, "ветвь 1, поток Ф, строка 2, при Um 110 А");
  await press(page, values("1.015", ".164", "-1.01"));
  assert.match((await spoken(page)).row,
               /^строка 2: Um1 110 А, Ф1 1,015; Um2 11 А, Ф2 0,164; Um3 -\d+ А, Ф3 -1,01; погрешности \d+, \d+, \d+ %$/);
});

test("the finish menu is a menu whose selected item follows the bar", async () => {
  const page = await openProgram(browser);
  await press(page, ["F10"]);
  let now = await spoken(page);
  assert.deepEqual(now.menu, { name: "Что делать ?", items: ["Закончить", "Повторить ввод"],
                               selected: "Закончить" });
  assert.equal(now.window, "", "the menu is read once, as the menu");
  await press(page, ["ArrowDown"]);
  assert.equal((await spoken(page)).menu.selected, "Повторить ввод");
  await press(page, ["ArrowDown"]);
  assert.equal((await spoken(page)).menu.selected, "Закончить");
  await press(page, ["Escape"]);
  now = await spoken(page);
  assert.equal(now.menu, null);
  assert.equal(now.field, "ветвь 1, МДС IW");
});

// A branch's weber-ampere characteristic, flux x 1000 at Um: odd, rising,
// flattening, as a student reads it off the paper.
function fluxAt(branch, um) {
  const [scale, knee] = [[2, 150], [1.2, 60], [1.6, 120]][branch - 1];
  return scale * Math.tanh(um / knee);
}

// A value as the entry field takes it: at most five characters.
function typed(value) {
  for (const digits of [3, 2, 1, 0]) {
    const text = value.toFixed(digits).replace(/^(-?)0\./, "$1.");
    if (text.length <= 5 && Number(text) !== 0) return text;
  }
  throw new Error(`no five-character text for ${value}`);
}

test("a whole calculation, driven only by what the accessibility tree says", async () => {
  const page = await openProgram(browser);
  const inputs = { "МДС IW": ["800", "500", "0"], "Rm0 / 100 000": ["3", "2", "4"],
                   "напряжение Um": ["200", "50", "-150"] };
  const typeValue = async (text) => {
    for (let i = 1; i <= text.length; i++) {
      await page.keyboard.press(text[i - 1]);
      await until(page, (s) => s.entry === text.slice(0, i));
    }
    await page.keyboard.press("Enter");
  };
  let lastRow = "";
  let endAsked = false;
  for (let step = 0; step < 60 && !endAsked; step++) {
    const now = await until(page, (s) => s.field !== "" || /ОКОНЧЕН/.test(s.status));
    const field = now.field.match(/^ветвь (\d), ([^,]+)(?:, строка (\d))?(?:, при Um (\S+) А)?$/);
    assert.ok(field, `a named field: ${now.field}`);
    const branch = Number(field[1]);
    // The errors of the last row all below 5 %: Space ends the calculation.
    const errors = (now.row.match(/погрешности (\d+), (\d+), (\d+) %$/) || []).slice(1).map(Number);
    if (errors.length && errors.every((e) => e < 5) && branch === 1) {
      await page.keyboard.press(" ");
      endAsked = true;
      break;
    }
    const value = field[2] === "поток Ф" ? typed(fluxAt(branch, Number(field[4].replace(",", "."))))
                                          : inputs[field[2]][branch - 1];
    const before = now.field + now.row;
    await typeValue(value);
    lastRow = (await until(page, (s) => s.field + s.row !== before)).row;
  }
  assert.ok(endAsked, `the errors fell below 5 % (last row: ${lastRow})`);
  await until(page, (s) => /РАСЧЕТ ОКОНЧЕН/.test(s.status));
  await page.keyboard.press("Enter");
  // The end page: the record and the files, found by their roles and names.
  await page.getByRole("dialog").waitFor();
  assert.match(await page.getByRole("dialog").textContent(), /Р А С Ч Е Т   О К О Н Ч Е Н/);
  for (const name of ["Сохранить отчёт (.txt)", "Сохранить числа (.csv)",
                      "Сохранить отчёт с графиками (.html)", "Начать заново"]) {
    assert.equal(await page.getByRole("button", { name }).count(), 1, name);
  }
  assert.deepEqual(page.errors, []);
});
