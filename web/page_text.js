// SPDX-License-Identifier: MIT
// The screen as text for those who do not see it: live regions that
// announce the status line when it changes, the value the entry field
// takes and its text as it is typed, and each completed table row with its
// values; the text of an open window (the help, the about window) to read
// while it is open; and the finish menu as a menu whose selected item
// follows the bar. The texts follow the screen once the program waits for
// the next key, so a window that grows is read whole.
var pageText = (function () {
  "use strict";
  var status = document.getElementById("status-text");
  var field = document.getElementById("field-text");
  var entry = document.getElementById("entry-text");
  var lastRow = document.getElementById("row-text");
  var windowText = document.getElementById("window-text");
  var menu = document.getElementById("menu");
  var numberInput = document.getElementById("number-input");
  var latest = { status: "", entry: null, window: "", row: "", menu: null };
  var shownMenu = "";        // the menu's title and items as shown, to build it once
  var focusBeforeMenu = null;

  function describe(description) {
    latest = description;
  }

  function set(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  function showMenu(m) {
    var key = JSON.stringify([m.title, m.items]);
    if (key !== shownMenu) {
      shownMenu = key;
      menu.setAttribute("aria-label", m.title);
      menu.replaceChildren();
      m.items.forEach(function (item, i) {
        var element = document.createElement("div");
        element.id = "menu-item-" + (i + 1);
        element.setAttribute("role", "menuitem");
        element.textContent = item;
        menu.appendChild(element);
      });
    }
    menu.setAttribute("aria-activedescendant", "menu-item-" + m.selected);
    if (menu.hidden) {
      menu.hidden = false;
      focusBeforeMenu = document.activeElement;
      menu.focus({ preventScroll: true });
    }
  }

  function hideMenu() {
    if (menu.hidden) return;
    menu.hidden = true;
    menu.removeAttribute("aria-activedescendant");
    if (focusBeforeMenu && focusBeforeMenu !== document.body && focusBeforeMenu.focus) {
      focusBeforeMenu.focus({ preventScroll: true });
    }
    focusBeforeMenu = null;
  }

  function publish() {
    set(status, latest.status);
    set(field, latest.entry ? latest.entry.name : "");
    set(entry, latest.entry ? latest.entry.text : "");
    numberInput.setAttribute("aria-label", latest.entry && latest.entry.name ?
                             "Ввод числа: " + latest.entry.name : "Ввод числа");
    set(lastRow, latest.row);
    // The menu's window is read as the menu, not twice.
    set(windowText, latest.menu ? "" : latest.window);
    if (latest.menu) showMenu(latest.menu);
    else hideMenu();
  }

  // Whether a cell (from 1) lies on or about the entry field: a finger
  // covers several cells of a small screen.
  function nearEntry(row, col) {
    var f = latest.entry;
    if (!f) return false;
    return Math.abs(row - f.row) <= 1 && col >= f.firstCol - 6 && col <= f.markerCol + 6;
  }

  return { describe: describe, publish: publish, nearEntry: nearEntry };
})();
