// SPDX-License-Identifier: MIT
// The run's work on the page: kept in the page's local storage after every
// change, so a tab that was closed or lost can be taken up again; the
// question before a page with a calculation in progress is left; and the
// panel that shows a record with its files to save, at the end of a run or
// for the work a lost tab left.
//
// Lab computers are shared, and every local page opened as a file shares
// one storage: a run's work is offered only for 12 hours, and is removed
// once it has been saved, discarded or is older.
var pageWork = (function () {
  "use strict";
  var PREFIX = "magcircuit.work.";
  var KEPT_MS = 12 * 60 * 60 * 1000;

  var panel = document.getElementById("end");
  var title = document.getElementById("end-title");
  var record = document.getElementById("record");
  var charts = document.getElementById("charts");
  var downloadList = document.getElementById("downloads");
  var actionList = document.getElementById("actions");

  var runKey = newRunKey();
  var pending = null;      // the work the program sent last
  var inProgress = false;  // a calculation that leaving the page would lose
  var panelKind = "";      // "end", "offer" or "" while no panel is open

  function newRunKey() {
    return PREFIX + Date.now() + "." + Math.random().toString(36).slice(2, 10);
  }

  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;  // storage turned off: the page works without it
    }
  }

  function forget(key) {
    var s = storage();
    if (s) s.removeItem(key);
  }

  function begin(shown, chartMarkup) {
    pending = { savedAt: Date.now(), shown: shown, charts: chartMarkup, downloads: [] };
  }

  function addDownload(download) {
    pending.downloads.push(download);
  }

  function keep(calculationInProgress) {
    inProgress = calculationInProgress;
    var s = storage();
    if (!s) return;
    try {
      s.setItem(runKey, JSON.stringify(pending));
    } catch (e) {
      // A full storage keeps the work of the rows before.
    }
  }

  // The runs kept, newest first; those past their time are removed.
  function stored() {
    var s = storage(), runs = [], now = Date.now();
    if (!s) return runs;
    var keys = [];
    for (var i = 0; i < s.length; i++) {
      if (s.key(i).indexOf(PREFIX) === 0) keys.push(s.key(i));
    }
    keys.forEach(function (key) {
      var work = null;
      try {
        work = JSON.parse(s.getItem(key));
      } catch (e) {
        work = null;
      }
      var fresh = work && typeof work.savedAt === "number" && now - work.savedAt <= KEPT_MS &&
                  work.savedAt <= now && Array.isArray(work.downloads);
      if (fresh && key !== runKey) runs.push({ key: key, work: work });
      else if (!fresh) s.removeItem(key);
    });
    runs.sort(function (a, b) { return b.work.savedAt - a.work.savedAt; });
    return runs;
  }

  window.addEventListener("beforeunload", function (event) {
    if (!inProgress) return;
    event.preventDefault();
    event.returnValue = "";
  });

  function save(download) {
    var url = URL.createObjectURL(new Blob([download.contents], { type: download.type }));
    var link = document.createElement("a");
    link.href = url;
    link.download = download.fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 0);
  }

  function button(id, label, onClick) {
    var b = document.createElement("button");
    b.type = "button";
    b.id = id;
    b.textContent = label;
    b.onclick = onClick;
    return b;
  }

  // Shows a record with a button per file; saving one removes the stored
  // copy (the panel keeps the others to save). `actions` are the buttons
  // that close the panel: [id, label, what to do].
  function showPanel(kind, heading, work, key, actions) {
    panelKind = kind;
    title.textContent = heading;
    title.hidden = heading === "";
    record.textContent = work.shown;
    // The program's own SVG markup: numbers and fixed texts only.
    charts.innerHTML = typeof work.charts === "string" ? work.charts : "";
    downloadList.replaceChildren();
    work.downloads.forEach(function (download) {
      var extension = download.fileName.split(".").pop();
      downloadList.appendChild(button("save-" + extension, download.label, function () {
        save(download);
        forget(key);
      }));
    });
    actionList.replaceChildren();
    actions.forEach(function (action) {
      actionList.appendChild(button(action[0], action[1], function () {
        panel.hidden = true;
        panelKind = "";
        action[2]();
      }));
    });
    panel.hidden = false;
  }

  function current() {
    return pending || { shown: "", downloads: [] };
  }

  // The end page of a run; resolves when the user starts the next run.
  function showEnd(work) {
    inProgress = false;
    var key = runKey;
    return new Promise(function (resolve) {
      showPanel("end", "", work, key, [["again", "Начать заново", function () {
        runKey = newRunKey();
        pending = null;
        resolve();
      }]]);
    });
  }

  function timeText(ms) {
    var d = new Date(ms);
    var two = function (n) { return (n < 10 ? "0" : "") + n; };
    return d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()) + " " +
           two(d.getHours()) + ":" + two(d.getMinutes());
  }

  // The work a closed or lost tab left, newest first, one at a time.
  function offerStored() {
    var runs = stored();
    if (!runs.length) return;
    var run = runs[0];
    showPanel("offer", "Несохранённая работа от " + timeText(run.work.savedAt), run.work, run.key, [
      ["discard", "Удалить", function () {
        forget(run.key);
        offerStored();
      }],
      ["close", "Закрыть", function () {}],
    ]);
  }

  return {
    begin: begin, addDownload: addDownload, keep: keep, current: current, showEnd: showEnd,
    offerStored: offerStored,
    panelOpen: function () { return panelKind !== ""; },
    panelKind: function () { return panelKind; },
    inProgress: function () { return inProgress; },
  };
})();
