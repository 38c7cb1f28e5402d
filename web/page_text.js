// SPDX-License-Identifier: MIT
// The screen as text for those who do not see it: live regions that
// announce the status line when it changes and the entry field's text as it
// is typed, and the text of an open window (the help, the about window, the
// menu) to read while it is open. The texts follow the screen once the
// program waits for the next key, so a window that grows is read whole.
var pageText = (function () {
  "use strict";
  var status = document.getElementById("status-text");
  var entry = document.getElementById("entry-text");
  var windowText = document.getElementById("window-text");
  var latest = { status: "", entry: null, window: "" };

  function describe(description) {
    latest = description;
  }

  function set(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  function publish() {
    set(status, latest.status);
    set(entry, latest.entry ? latest.entry.text : "");
    set(windowText, latest.window);
  }

  // Whether a cell (from 1) lies on or about the entry field: a finger
  // covers several cells of a small screen.
  function nearEntry(row, col) {
    var field = latest.entry;
    if (!field) return false;
    return Math.abs(row - field.row) <= 1 && col >= field.firstCol - 6 && col <= field.markerCol + 6;
  }

  return { describe: describe, publish: publish, nearEntry: nearEntry };
})();
