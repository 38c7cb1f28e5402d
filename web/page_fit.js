// SPDX-License-Identifier: MIT
// Where the screen lies on the page and how its 720 x 400 pixels reach the
// device's. Wherever the screen fits at its own size or larger, or at a
// whole number of device pixels per pixel within 10 % of the largest scale
// that fits, each of its pixels is a whole number of device pixels (sharp,
// as the VGA showed it). In a smaller window it is scaled down by the
// largest fraction that fits, and painted at the device's own resolution:
// the canvas holds as many pixels as the device shows for it, so the
// browser never blurs a bitmap. The canvas lies on whole device pixels.
var pageFit = (function () {
  "use strict";
  var WIDTH = 720, HEIGHT = 400;
  var canvas = document.getElementById("screen");
  var context = canvas.getContext("2d", { alpha: false });
  var hint = document.getElementById("turn-hint");
  var controls = document.getElementById("controls");
  // The screen at its own size, and at a whole multiple of it, for the
  // fractional scales.
  var source = null, magnified = null;
  var layout = { whole: true, deviceScale: 1, cssScale: 1 };
  var touchScreen = navigator.maxTouchPoints > 0;

  // Just below a whole number of device pixels per screen pixel, the
  // whole number is taken: a sharp screen a few per cent smaller beats a
  // blurred one.
  var WHOLE_WITHIN = 0.9;

  // Device pixels per screen pixel in an area of CSS pixels.
  function scaleFor(width, height, ratio) {
    var fits = Math.max(0.05, Math.min(width / WIDTH, height / HEIGHT));
    var whole = Math.floor(fits * ratio + 1e-9);
    if (whole >= ratio || (whole >= 1 && whole >= WHOLE_WITHIN * fits * ratio)) {
      return { whole: true, deviceScale: whole };
    }
    return { whole: false, deviceScale: fits * ratio };
  }

  // The smallest step of CSS pixels that is a whole number of device
  // pixels and that the browser's layout holds exactly (it places boxes in
  // 1/64 CSS pixels): 0.5 at a ratio of 2, 4 at 1.25. Positions and sizes
  // on this grid fall on whole device pixels, so no edge row is blended.
  function gridStep(ratio) {
    for (var n = 1; n <= 64 * 16; n++) {
      var device = (n / 64) * ratio;
      if (Math.abs(device - Math.round(device)) < 1e-6) return n / 64;
    }
    return 1 / ratio;
  }

  function snap(value, step) {
    return Math.floor(value / step + 1e-9) * step;
  }

  // Device pixels, rounded down to whole steps of the grid.
  function deviceFloor(devicePixels, step, ratio) {
    var stepDevice = Math.round(step * ratio);
    return Math.max(stepDevice, Math.floor(devicePixels / stepDevice) * stepDevice);
  }

  function place(element, left, top) {
    element.style.left = left + "px";
    element.style.top = top + "px";
  }

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    // The window's size; a phone's browser widens innerWidth to content
    // that overflows, so it is not read here.
    // A phone's own keyboard covers the lower part: the screen fits above it
    // (at the visual viewport's height, leaving out the user's zoom).
    var width = document.documentElement.clientWidth;
    var height = document.documentElement.clientHeight;
    var visual = window.visualViewport;
    if (visual) height = Math.min(height, Math.round(visual.height * visual.scale));
    // A phone held upright shows the screen small: the page suggests turning it.
    hint.hidden = !(touchScreen && height > width && width < WIDTH);
    controls.style.width = width + "px";
    var hintHeight = hint.hidden ? 0 : hint.offsetHeight;
    var below = controls.offsetHeight;
    var scale = scaleFor(width, height - hintHeight - below, ratio);
    var step = gridStep(ratio);
    var backingWidth = scale.whole ? WIDTH : deviceFloor(WIDTH * scale.deviceScale, step, ratio);
    var backingHeight = scale.whole ? HEIGHT : deviceFloor(HEIGHT * scale.deviceScale, step, ratio);
    var cssWidth = (scale.whole ? WIDTH * scale.deviceScale : backingWidth) / ratio;
    var cssHeight = (scale.whole ? HEIGHT * scale.deviceScale : backingHeight) / ratio;
    var changed = canvas.width !== backingWidth || canvas.height !== backingHeight ||
                  layout.whole !== scale.whole;
    if (canvas.width !== backingWidth) canvas.width = backingWidth;
    if (canvas.height !== backingHeight) canvas.height = backingHeight;
    canvas.style.width = cssWidth + "px";
    canvas.style.height = cssHeight + "px";
    layout = { whole: scale.whole, deviceScale: scale.deviceScale, cssScale: cssWidth / WIDTH };
    var top = Math.max(0, (height - hintHeight - cssHeight - below) / 2);
    place(hint, 0, snap(top, step));
    var screenTop = snap(top + hintHeight, step);
    // Centred across: the grid point nearest the middle that keeps it inside.
    var left = Math.round((width - cssWidth) / 2 / step) * step;
    if (left + cssWidth > width) left -= step;
    place(canvas, Math.max(0, left), screenTop);
    place(controls, 0, screenTop + cssHeight);
    return changed;
  }

  function smoothed(target) {
    var c = target.getContext("2d", { alpha: false });
    c.imageSmoothingEnabled = true;
    c.imageSmoothingQuality = "high";
    return c;
  }

  // A frame of 720 x 400 pixels onto the canvas at the device's scale.
  function paint(image) {
    if (layout.whole) {
      context.putImageData(image, 0, 0);
      return;
    }
    if (!source) {
      source = document.createElement("canvas");
      source.width = WIDTH;
      source.height = HEIGHT;
    }
    source.getContext("2d", { alpha: false }).putImageData(image, 0, 0);
    var drawn = source;
    // Above one device pixel per screen pixel, the screen is first enlarged
    // by whole pixels, so the last step only blends the edges of each pixel.
    var times = Math.ceil(layout.deviceScale - 1e-9);
    if (times > 1) {
      if (!magnified || magnified.width !== WIDTH * times) {
        magnified = document.createElement("canvas");
        magnified.width = WIDTH * times;
        magnified.height = HEIGHT * times;
      }
      var m = magnified.getContext("2d", { alpha: false });
      m.imageSmoothingEnabled = false;
      m.drawImage(source, 0, 0, magnified.width, magnified.height);
      drawn = magnified;
    }
    smoothed(canvas).drawImage(drawn, 0, 0, canvas.width, canvas.height);
  }

  return {
    fit: fit, paint: paint,
    layout: function () { return layout; },
  };
})();
