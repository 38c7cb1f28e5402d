// SPDX-License-Identifier: MIT
// The page's side of the browser terminal: the frames, the keyboard and
// mouse, the tone, and the end of a run. The program's calls arrive through
// the functions returned below; the program's waits are Promises that the
// page's events resolve, so an idle page runs nothing. The layout is
// pageFit's, the texts for screen readers pageText's, the kept work and
// the end page pageWork's, the on-screen keys pageKeys'.
var magcircuitPage = (function () {
  "use strict";
  var WIDTH = 720, HEIGHT = 400, COLS = 80, ROWS = 25;
  var BLINK_HALF_PERIOD_MS = 250;
  var TONES_KEPT = 32;

  var canvas = document.getElementById("screen");
  var frame = { visible: 0, hidden: 0, shown: true };
  var blinkTimer = 0;
  var wake = null;
  var audio = null;
  var tones = [];
  var tonesEnd = 0;  // when the last tone scheduled stops, on the audio clock
  // When the script began to run, when the WebAssembly was ready, and the frames.
  var stats = { scriptAt: performance.now(), runtimeAt: 0, frames: 0, firstFrameAt: 0,
                lastFrameAt: 0 };
  Module.onRuntimeInitialized = function () { stats.runtimeAt = performance.now(); };

  function draw(pointer) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, WIDTH * HEIGHT * 4);
    pageFit.paint(new ImageData(pixels, WIDTH, HEIGHT));
    stats.frames++;
    stats.lastFrameAt = performance.now();
    if (!stats.firstFrameAt) {
      stats.firstFrameAt = stats.lastFrameAt;
      // Opening the local storage takes a while the first time: the work a
      // lost tab left is looked for once the first frame is drawn.
      setTimeout(pageWork.offerStored, 0);
    }
  }

  // The blink timer runs only while the frame has blinking cells.
  function blink() {
    blinkTimer = 0;
    if (!frame.hidden) return;
    frame.shown = !frame.shown;
    draw(frame.shown ? frame.visible : frame.hidden);
    blinkTimer = setTimeout(blink, BLINK_HALF_PERIOD_MS);
  }

  function showFrame(visible, hidden) {
    frame.visible = visible;
    frame.hidden = hidden;
    if (!hidden) frame.shown = true;
    draw(frame.shown ? visible : hidden);
    if (hidden && !blinkTimer) blinkTimer = setTimeout(blink, BLINK_HALF_PERIOD_MS);
    if (!hidden && blinkTimer) {
      clearTimeout(blinkTimer);
      blinkTimer = 0;
    }
  }

  // The frame on the screen again, after the layout changed.
  function repaint() {
    if (frame.visible) draw(frame.shown || !frame.hidden ? frame.visible : frame.hidden);
  }

  function nextEvent() {
    pageText.publish();
    return new Promise(function (resolve) { wake = resolve; });
  }

  function wakeProgram() {
    if (!wake) return;
    var resolve = wake;
    wake = null;
    resolve();
  }

  // Browsers let a page sound only after the user has pressed something.
  function unlockAudio() {
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!audio && AudioContextType) audio = new AudioContextType();
    if (audio && audio.state === "suspended") audio.resume();
  }

  // Making the audio context takes tens of milliseconds: the first time, it
  // waits until the key's frame is drawn (still within the key's activation).
  function unlockAudioSoon() {
    if (audio) unlockAudio();
    else setTimeout(unlockAudio, 0);
  }

  function tone(delaySeconds, frequency, seconds) {
    if (!audio) return;
    // The program's queue says when the tone starts; on the audio clock it
    // follows the tone before it without a gap or an overlap.
    var start = Math.max(audio.currentTime + delaySeconds, tonesEnd);
    tonesEnd = start + seconds;
    var oscillator = audio.createOscillator();
    var gain = audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = frequency;
    gain.gain.value = 0.08;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(start + seconds);
    tones.push({ start: start, stop: start + seconds, frequency: frequency });
    if (tones.length > TONES_KEPT) tones.shift();
  }

  function programReady() {
    return typeof _magcircuit_key === "function" && runtimeInitialized;
  }

  function keysGoToProgram() {
    return programReady() && !pageWork.panelOpen();
  }

  // A key as a keyboard sends it (`key` and `code` as in a keydown event).
  // Returns whether the program took it.
  function sendKey(key, code, shift, ctrl, alt) {
    if (!keysGoToProgram()) return false;
    stringToUTF8(key, _magcircuit_key_field(), 64);
    stringToUTF8(code, _magcircuit_code_field(), 64);
    var taken = _magcircuit_key(!!shift, !!ctrl, !!alt) !== 0;
    if (taken) wakeProgram();
    unlockAudioSoon();
    return taken;
  }

  // Keys that belong to the page's own controls: Tab and Shift+Tab move
  // between them, Enter and Space press the button that has the focus.
  function pageKey(event) {
    if (event.key === "Tab") return !event.ctrlKey && !event.altKey;
    var onButton = event.target instanceof HTMLButtonElement;
    var plain = !event.ctrlKey && !event.altKey && !event.shiftKey;
    return onButton && plain && (event.key === "Enter" || event.key === " ");
  }

  window.addEventListener("keydown", function (event) {
    if (pageKey(event)) return;
    if (sendKey(event.key, event.code, event.shiftKey, event.ctrlKey, event.altKey)) {
      event.preventDefault();
    }
  });

  canvas.addEventListener("mousedown", function (event) {
    if (event.button !== 0 || !keysGoToProgram()) return;
    unlockAudioSoon();
    var box = canvas.getBoundingClientRect();
    var col = Math.floor(((event.clientX - box.left) / box.width) * COLS) + 1;
    var row = Math.floor(((event.clientY - box.top) / box.height) * ROWS) + 1;
    event.preventDefault();
    _magcircuit_click(row, col);
    wakeProgram();
    // A tap on the entry field opens the device's keyboard for numbers.
    if (pageText.nearEntry(row, col)) pageKeys.openNumberPad();
  });

  function relayout() {
    if (pageFit.fit()) repaint();
  }
  window.addEventListener("resize", relayout);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", relayout);

  function endOfRun() {
    return pageWork.showEnd();
  }

  // The charts drawn by the program from kept numbers (rows of the row's
  // number, three voltages and three errors, null for none); "" for
  // numbers that are no table's.
  function chartsFor(rows) {
    if (!programReady() || !rows.length) return "";
    var field = _magcircuit_chart_field() >> 2;
    rows.forEach(function (row, r) {
      row.forEach(function (value, i) { HEAPF32[field + r * 7 + i] = value === null ? NaN : value; });
    });
    return UTF8ToString(_magcircuit_charts(rows.length));
  }

  // The end page's files made anew with who did the work ("" for no one);
  // false when the program refuses the name.
  function nameStudent(name) {
    if (!programReady()) return false;
    stringToUTF8(name, _magcircuit_student_field(), 1024);
    return _magcircuit_student() !== 0;
  }

  // A view of the cells last shown, for the page's tests: code page 866
  // character and attribute of (row, col), both from 1.
  function cell(row, col) {
    var base = _magcircuit_cells() + ((row - 1) * COLS + (col - 1)) * 2;
    return { ch: HEAPU8[base], attr: HEAPU8[base + 1] };
  }
  var cp866 = new TextDecoder("ibm866");
  function rowText(row) {
    var base = _magcircuit_cells() + (row - 1) * COLS * 2;
    var bytes = new Uint8Array(COLS);
    for (var col = 0; col < COLS; col++) bytes[col] = HEAPU8[base + col * 2];
    return cp866.decode(bytes);
  }

  return {
    showFrame: showFrame, nextEvent: nextEvent, tone: tone, endOfRun: endOfRun, chartsFor: chartsFor,
    nameStudent: nameStudent,
    describe: pageText.describe, sendKey: sendKey, relayout: relayout,
    cell: cell, rowText: rowText, tones: tones, stats: stats, layout: pageFit.layout,
    idle: function () { return wake !== null; },
    ended: function () { return pageWork.panelKind() === "end"; },
    offered: function () { return pageWork.panelKind() === "offer"; },
    inProgress: pageWork.inProgress,
  };
})();
