// SPDX-License-Identifier: MIT
// The run's work on the page: kept in the page's local storage after every
// change, so a tab that was closed or lost can be taken up again; the
// question before a page with a calculation in progress is left; and the
// panel that shows a record with its files to save, at the end of a run or
// for the work a lost tab left.
//
// Lab computers are shared, and every local page opened as a file shares
// one storage, which any other page can write: what is kept is data, not
// markup, and every kept run is checked field by field before it is
// offered. One that is not a run this page kept is removed with a line on
// the page. A run is offered only for 12 hours, never while another tab is
// working on it, and is removed once it has been saved, discarded or is
// older.
var pageWork = (function () {
  "use strict";
  var PREFIX = "magcircuit.work.";
  var KEY_PATTERN = /^magcircuit\.work\.[0-9]{1,16}\.[a-z0-9]{1,16}$/;
  var VERSION = 2;
  var KEPT_MS = 12 * 60 * 60 * 1000;
  var CLOCK_AHEAD_MS = 5 * 60 * 1000;  // another tab's clock may be a little ahead
  var SHOWN_AT_MOST = 1000000;         // characters of the record
  var LABEL_AT_MOST = 100;
  var CONTENTS_AT_MOST = 2000000;      // characters of one file
  var CHART_ROWS_AT_MOST = 8;
  var CHART_VALUES_PER_ROW = 7;        // the row's number, Um of 3 branches, 3 errors
  var UNREADABLE = "Сохраненная работа, которую нельзя прочесть, удалена.";
  // The files a run has, with the type each is saved as.
  var FILE_TYPES = {
    "magcircuit.txt": "text/plain;charset=utf-8",
    "magcircuit.csv": "text/csv;charset=utf-8",
    "magcircuit.html": "text/html;charset=utf-8",
  };

  var panel = document.getElementById("end");
  var title = document.getElementById("end-title");
  var record = document.getElementById("record");
  var statements = document.getElementById("statements");
  var charts = document.getElementById("charts");
  var downloadList = document.getElementById("downloads");
  var actionList = document.getElementById("actions");
  var notes = document.getElementById("page-notes");
  var studentLine = document.getElementById("student-line");
  var studentInput = document.getElementById("student");
  var studentError = document.getElementById("student-error");
  var BAD_STUDENT = "Имя и группа: от 1 до 100 знаков без управляющих символов, например " +
                    "«Иванов И. И., ЭЭ-21». Пока поле не исправлено или не очищено, " +
                    "файлы не сохраняются.";

  var runKey = newRunKey();
  var pending = null;       // the work the program sent last, as it is kept
  var pendingCharts = "";   // its charts' markup, drawn by the program; never kept
  var inProgress = false;   // a calculation that leaving the page would lose
  var panelKind = "";       // "end", "offer" or "" while no panel is open
  var offeredKey = "";      // the kept run the panel offers
  var liveElsewhere = {};   // kept runs another tab is working on
  var noted = {};           // the lines already on the page
  var namedStudent = "";    // the name the end page's files were made with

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
    if (!s) return;
    try {
      s.removeItem(key);
    } catch (e) {
      // nothing more to do: the run is not offered from this page again
    }
  }

  // A line on the page, said once.
  function note(id, text) {
    if (noted[id]) return;
    noted[id] = true;
    var line = document.createElement("p");
    line.textContent = text;
    notes.appendChild(line);
    notes.hidden = false;
    if (window.magcircuitPage) magcircuitPage.relayout();
  }

  // Tabs of the page tell each other which kept runs they are working on,
  // so that none is offered, and discarded, from under its own tab. A tab
  // asks when it opens, before it offers anything; an answer that comes
  // after the offer takes the offer back.
  var channel = null;
  try {
    if (window.BroadcastChannel) channel = new BroadcastChannel("magcircuit.work");
  } catch (e) {
    channel = null;
  }
  function ownRunKept() {
    return pending !== null;
  }
  function markLive(key) {
    if (typeof key !== "string" || !KEY_PATTERN.test(key)) return;
    liveElsewhere[key] = true;
    if (panelKind === "offer" && offeredKey === key) withdrawOffer();
  }
  if (channel) {
    channel.onmessage = function (event) {
      var message = event.data;
      if (!message || typeof message !== "object") return;
      if (message.ask === true && ownRunKept()) channel.postMessage({ live: runKey });
      if (typeof message.live === "string") markLive(message.live);
    };
    channel.postMessage({ ask: true });
  }
  // A kept run that another tab writes or removes is not this tab's to
  // offer. The listener is added once the storage is first looked at: it
  // opens the storage, which would hold up the first frame.
  var watchingStorage = false;
  function watchStorage() {
    if (watchingStorage) return;
    watchingStorage = true;
    window.addEventListener("storage", function (event) {
      if (event.key === null) {
        if (panelKind === "offer") withdrawOffer();
        return;
      }
      if (event.newValue !== null) markLive(event.key);
      else if (panelKind === "offer" && offeredKey === event.key) withdrawOffer();
    });
  }

  function begin(shown, chartMarkup, chartRows) {
    pending = { version: VERSION, savedAt: Date.now(), shown: shown, chartRows: chartRows,
                files: [] };
    pendingCharts = chartMarkup;
  }

  function addDownload(download) {
    pending.files.push({ name: download.fileName, label: download.label,
                         contents: download.contents });
  }

  function keep(calculationInProgress) {
    inProgress = calculationInProgress;
    var s = storage();
    if (!s || !pending) return;
    try {
      s.setItem(runKey, JSON.stringify(pending));
    } catch (e) {
      // The rows before stay kept, as far as they were.
      note("full", "Память браузера для страниц заполнена: работа на этой странице больше " +
                   "не сохраняется. Сохраните файлы в конце расчета.");
    }
  }

  // Checks of what storage holds.
  function isRecord(value) {
    return value !== null && typeof value === "object" && !Array.isArray(value);
  }
  function isTime(value) {
    return typeof value === "number" && isFinite(value) && value > 0;
  }
  function isText(value, atMost) {
    return typeof value === "string" && value.length <= atMost;
  }
  function isChartRow(row, index) {
    if (!Array.isArray(row) || row.length !== CHART_VALUES_PER_ROW || row[0] !== index + 1) {
      return false;
    }
    for (var i = 1; i < CHART_VALUES_PER_ROW; i++) {
      var error = i > 3;
      var number = typeof row[i] === "number" && isFinite(row[i]) && Math.abs(row[i]) < 3.4e38;
      if (error && index === 0 ? row[i] !== null : !number) return false;
    }
    return true;
  }
  function isFile(file, seen) {
    if (!isRecord(file) || typeof file.name !== "string") return false;
    if (!Object.prototype.hasOwnProperty.call(FILE_TYPES, file.name) || seen[file.name]) {
      return false;
    }
    seen[file.name] = true;
    return isText(file.label, LABEL_AT_MOST) && file.label !== "" &&
           isText(file.contents, CONTENTS_AT_MOST);
  }

  // A kept run as this page keeps it, copied field by field, or null.
  function checkedRun(value, now) {
    if (!isRecord(value) || value.version !== VERSION) return null;
    if (!isTime(value.savedAt) || value.savedAt > now + CLOCK_AHEAD_MS) return null;
    if (!isText(value.shown, SHOWN_AT_MOST)) return null;
    var rows = value.chartRows;
    if (!Array.isArray(rows) || rows.length > CHART_ROWS_AT_MOST || !rows.every(isChartRow)) {
      return null;
    }
    var files = value.files, seen = {};
    if (!Array.isArray(files) || files.length < 1 || files.length > 3) return null;
    if (!files.every(function (file) { return isFile(file, seen); })) return null;
    return {
      savedAt: value.savedAt, shown: value.shown,
      chartRows: rows.map(function (row) { return row.slice(); }),
      files: files.map(function (f) { return { name: f.name, label: f.label, contents: f.contents }; }),
    };
  }

  function expired(value, now) {
    return isRecord(value) && isTime(value.savedAt) && value.savedAt < now - KEPT_MS;
  }

  // The runs kept, newest first, that no other tab is working on. Those
  // past their time are removed; those that are no run this page kept are
  // removed with a line on the page.
  function stored() {
    var s = storage(), runs = [], now = Date.now();
    if (!s) return runs;
    var keys = [];
    try {
      for (var i = 0; i < s.length; i++) {
        var key = s.key(i);
        if (typeof key === "string" && key.indexOf(PREFIX) === 0) keys.push(key);
      }
    } catch (e) {
      return runs;
    }
    keys.forEach(function (key) {
      if (key === runKey || liveElsewhere[key]) return;
      var value = null;
      try {
        value = JSON.parse(s.getItem(key));
      } catch (e) {
        value = null;
      }
      var old = expired(value, now);
      var run = KEY_PATTERN.test(key) && !old ? checkedRun(value, now) : null;
      if (run) {
        runs.push({ key: key, work: run });
        return;
      }
      forget(key);
      if (!old) note("bad", UNREADABLE);
    });
    runs.sort(function (a, b) { return b.work.savedAt - a.work.savedAt; });
    return runs;
  }

  window.addEventListener("beforeunload", function (event) {
    if (!inProgress) return;
    event.preventDefault();
    event.returnValue = "";
  });

  function save(file) {
    var blob = new Blob([file.contents], { type: FILE_TYPES[file.name] });
    var url = URL.createObjectURL(blob);
    var link = document.createElement("a");
    link.href = url;
    link.download = file.name;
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

  // The record's statements of a finished calculation (from "Результат по
  // строке" after Space, from the line before "Результата нет." after the
  // other ends, to the next blank line) apart from the rest, so the page
  // can keep them in view while the tables scroll.
  function withStatementsApart(text) {
    var lines = text.split("\n");
    var start = -1;
    for (var i = 0; i < lines.length && start < 0; i++) {
      if (lines[i].indexOf("Результат по строке ") === 0) start = i;
      if (lines[i].indexOf("Результата нет.") === 0 && i > 0) start = i - 1;
    }
    if (start < 0) return { statements: "", record: text };
    var end = start;
    while (end < lines.length && lines[end] !== "") end++;
    return {
      statements: lines.slice(start, end).join("\n"),
      record: lines.slice(0, start).concat(lines.slice(end + 1)).join("\n"),
    };
  }

  function fileNamed(work, name) {
    return work.files.filter(function (file) { return file.name === name; })[0];
  }

  function showRecord(text) {
    var parts = withStatementsApart(text);
    statements.textContent = parts.statements;
    statements.hidden = parts.statements === "";
    record.textContent = parts.record;
  }

  // The end page's files made anew with the name in the field, as the
  // program names a student (an empty field names no one). A name the
  // program refuses is said beside the field, and the files stay as they
  // were; false then, so that nothing is saved under a name the field
  // does not hold.
  function nameStudent() {
    var name = studentInput.value;
    if (name !== namedStudent || !studentError.hidden) {
      if (!magcircuitPage.nameStudent(name)) {
        studentError.textContent = BAD_STUDENT;
        studentError.hidden = false;
        studentInput.setAttribute("aria-invalid", "true");
        magcircuitPage.relayout();
        return false;
      }
      namedStudent = name;
      showRecord(current().shown);
    }
    studentError.hidden = true;
    studentInput.removeAttribute("aria-invalid");
    return true;
  }
  // As the name is typed, so that the record above moves before a save
  // button is pressed, never under the press.
  studentInput.addEventListener("input", nameStudent);

  function closePanel() {
    panel.hidden = true;
    panelKind = "";
    offeredKey = "";
  }

  // Shows a record with a button per file; saving one removes the stored
  // copy (the panel keeps the others to save). `chartMarkup` is the
  // program's own drawing of the charts. `actions` are the buttons that
  // close the panel: [id, label, what to do].
  function showPanel(kind, heading, work, chartMarkup, key, actions) {
    panelKind = kind;
    offeredKey = kind === "offer" ? key : "";
    title.textContent = heading;
    title.hidden = heading === "";
    showRecord(work.shown);
    charts.innerHTML = chartMarkup;
    studentLine.hidden = kind !== "end";
    downloadList.replaceChildren();
    work.files.forEach(function (file) {
      var extension = file.name.split(".").pop();
      downloadList.appendChild(button("save-" + extension, file.label, function () {
        if (kind === "end" && !nameStudent()) {
          studentInput.focus();
          return;
        }
        save(fileNamed(kind === "end" ? current() : work, file.name));
        forget(key);
      }));
    });
    actionList.replaceChildren();
    actions.forEach(function (action) {
      actionList.appendChild(button(action[0], action[1], function () {
        closePanel();
        action[2]();
      }));
    });
    panel.hidden = false;
  }

  function current() {
    return pending || { shown: "", files: [] };
  }

  // The end page of a run; resolves when the user starts the next run.
  function showEnd() {
    inProgress = false;
    var key = runKey;
    var work = current();
    namedStudent = "";
    return new Promise(function (resolve) {
      showPanel("end", "", work, pendingCharts, key, [["again", "Начать заново", function () {
        runKey = newRunKey();
        pending = null;
        pendingCharts = "";
        resolve();
      }]]);
      // The name typed at the end of the run before goes on this run's
      // files, once the program waits for the end page (not from inside
      // its call here).
      if (studentInput.value !== "") Promise.resolve().then(nameStudent);
    });
  }

  function timeText(ms) {
    var d = new Date(ms);
    var two = function (n) { return (n < 10 ? "0" : "") + n; };
    return d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()) + " " +
           two(d.getHours()) + ":" + two(d.getMinutes());
  }

  // The work a closed or lost tab left, newest first, one at a time. A run
  // that cannot be shown is removed: the page is never left without keys.
  function offerStored() {
    if (panelKind !== "") return;
    watchStorage();
    var runs = stored();
    if (!runs.length) return;
    var run = runs[0];
    try {
      showPanel("offer", "Несохраненная работа от " + timeText(run.work.savedAt), run.work,
                magcircuitPage.chartsFor(run.work.chartRows), run.key, [
        ["discard", "Удалить", function () {
          forget(run.key);
          offerStored();
        }],
        ["close", "Закрыть", function () {}],
      ]);
    } catch (e) {
      closePanel();
      forget(run.key);
      note("bad", UNREADABLE);
    }
  }

  // Another tab turned out to work on the run offered: the next one, if any.
  function withdrawOffer() {
    closePanel();
    offerStored();
  }

  return {
    begin: begin, addDownload: addDownload, keep: keep, showEnd: showEnd,
    offerStored: offerStored,
    panelOpen: function () { return panelKind !== ""; },
    panelKind: function () { return panelKind; },
    inProgress: function () { return inProgress; },
  };
})();
