// SPDX-License-Identifier: MIT
// The page's side of the browser terminal: the canvas, the keyboard and
// mouse, the tone, and the page shown at the end of a run. The program's
// calls arrive through the functions returned below; the program's waits
// are Promises that the page's events resolve, so an idle page runs nothing.
var magcircuitPage = (function () {
  "use strict";
  var WIDTH = 720, HEIGHT = 400, COLS = 80, ROWS = 25;
  var BLINK_HALF_PERIOD_MS = 250;
  var TONES_KEPT = 32;

  var canvas = document.getElementById("screen");
  var context = canvas.getContext("2d", { alpha: false });
  var frame = { visible: 0, hidden: 0, shown: true };
  var blinkTimer = 0;
  var wake = null;
  var endShown = false;
  var audio = null;
  var tones = [];
  var tonesEnd = 0;  // when the last tone scheduled stops, on the audio clock
  // When the script began to run, when the WebAssembly was ready, and the frames.
  var stats = { scriptAt: performance.now(), runtimeAt: 0, frames: 0, firstFrameAt: 0,
                lastFrameAt: 0 };
  Module.onRuntimeInitialized = function () { stats.runtimeAt = performance.now(); };

  function draw(pointer) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, WIDTH * HEIGHT * 4);
    context.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
    stats.frames++;
    stats.lastFrameAt = performance.now();
    if (!stats.firstFrameAt) stats.firstFrameAt = stats.lastFrameAt;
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

  function nextEvent() {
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

  window.addEventListener("keydown", function (event) {
    if (endShown || !programReady()) return;
    stringToUTF8(event.key, _magcircuit_key_field(), 64);
    stringToUTF8(event.code, _magcircuit_code_field(), 64);
    if (_magcircuit_key(event.shiftKey, event.ctrlKey, event.altKey)) {
      event.preventDefault();
      wakeProgram();
    }
    unlockAudioSoon();
  });

  canvas.addEventListener("mousedown", function (event) {
    if (event.button !== 0 || endShown || !programReady()) return;
    unlockAudioSoon();
    var box = canvas.getBoundingClientRect();
    var col = Math.floor(((event.clientX - box.left) / box.width) * COLS) + 1;
    var row = Math.floor(((event.clientY - box.top) / box.height) * ROWS) + 1;
    event.preventDefault();
    _magcircuit_click(row, col);
    wakeProgram();
  });

  // The largest whole number of device pixels per canvas pixel that fits.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var scale = Math.max(1, Math.floor(Math.min((innerWidth * ratio) / WIDTH,
                                                (innerHeight * ratio) / HEIGHT)));
    canvas.style.width = (WIDTH * scale) / ratio + "px";
    canvas.style.height = (HEIGHT * scale) / ratio + "px";
  }
  window.addEventListener("resize", fit);
  fit();

  function save(name, text, type) {
    var url = URL.createObjectURL(new Blob([text], { type: type }));
    var link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 0);
  }

  function endOfRun(shown, report, csv) {
    var panel = document.getElementById("end");
    document.getElementById("record").textContent = shown;
    document.getElementById("save-txt").onclick = function () {
      save("magcircuit.txt", report, "text/plain;charset=utf-8");
    };
    var csvButton = document.getElementById("save-csv");
    csvButton.hidden = !csv;
    csvButton.onclick = function () { save("magcircuit.csv", csv, "text/csv;charset=utf-8"); };
    endShown = true;
    panel.hidden = false;
    return new Promise(function (resolve) {
      document.getElementById("again").onclick = function () {
        panel.hidden = true;
        endShown = false;
        resolve();
      };
    });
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
    showFrame: showFrame, nextEvent: nextEvent, tone: tone, endOfRun: endOfRun,
    cell: cell, rowText: rowText, tones: tones, stats: stats,
    idle: function () { return wake !== null; },
    ended: function () { return endShown; },
  };
})();
