// SPDX-License-Identifier: MIT
// The keys on the page, under the screen: for phones and tablets, and for
// keyboards without F-keys. Each is a button named as its key, and a press
// sends exactly what the keyboard's key sends. They are shown at once on a
// touch screen and by a toggle elsewhere. On a phone a tap on the entry
// field (or the keyboard button) opens the device's keyboard for numbers
// through a hidden field, whose characters arrive as keys (a decimal comma
// among them, which the key mapping reads as the point), and "-", which
// such keyboards may lack, is always in the row.
var pageKeys = (function () {
  "use strict";
  // The accessible name, the text on the button, and the keydown's key and
  // code. While the device's keyboard is open only the keys it lacks stay
  // (LACKING), in one row, so the screen keeps its room above it.
  var LACKING = { F1: true, F5: true, F10: true, Esc: true, Enter: true, "-": true };
  var KEYS = [
    ["F1", "F1", "F1", "F1"], ["F5", "F5", "F5", "F5"], ["F10", "F10", "F10", "F10"],
    ["Esc", "Esc", "Escape", "Escape"], ["Enter", "Enter", "Enter", "Enter"],
    ["Backspace", "⌫", "Backspace", "Backspace"], ["Space", "Space", " ", "Space"],
  ];
  for (var digit = 0; digit <= 9; digit++) KEYS.push([String(digit), String(digit), String(digit),
                                                      "Digit" + digit]);
  KEYS.push(["-", "-", "-", "Minus"], [".", ".", ".", "Period"], ["Up", "↑", "ArrowUp", "ArrowUp"],
            ["Down", "↓", "ArrowDown", "ArrowDown"]);
  var CODES = { "-": "Minus", ".": "Period", ",": "Comma", "+": "Equal", " ": "Space" };

  var row = document.getElementById("keys");
  var toggle = document.getElementById("keys-toggle");
  var numberInput = document.getElementById("number-input");
  var controls = document.getElementById("controls");
  var touch = navigator.maxTouchPoints > 0 || window.matchMedia("(pointer: coarse)").matches;

  // Pressing a key of the row leaves the focus where it was, so the
  // device's keyboard stays open and a later Enter is not this button's.
  function keepFocus(element) {
    element.addEventListener("mousedown", function (event) { event.preventDefault(); });
  }

  KEYS.forEach(function (k) {
    var b = document.createElement("button");
    b.type = "button";
    b.className = LACKING[k[0]] ? "key" : "key typed-key";
    b.textContent = k[1];
    if (k[1] !== k[0]) b.setAttribute("aria-label", k[0]);
    keepFocus(b);
    b.addEventListener("click", function () { magcircuitPage.sendKey(k[2], k[3]); });
    row.appendChild(b);
  });
  var pad = document.createElement("button");
  pad.type = "button";
  pad.className = "key typed-key";
  pad.textContent = "⌨";
  pad.setAttribute("aria-label", "Клавиатура");
  pad.title = "Клавиатура устройства для чисел";
  keepFocus(pad);
  pad.addEventListener("click", function () { openNumberPad(); });
  row.appendChild(pad);

  function show(shown) {
    row.hidden = !shown;
    toggle.setAttribute("aria-pressed", shown ? "true" : "false");
    magcircuitPage.relayout();
  }
  keepFocus(toggle);
  toggle.addEventListener("click", function () { show(row.hidden); });

  function openNumberPad() {
    numberInput.value = "";
    numberInput.focus({ preventScroll: true });
  }

  function codeOf(ch) {
    if (ch >= "0" && ch <= "9") return "Digit" + ch;
    return CODES[ch] || "";
  }

  function typing(on) {
    controls.classList.toggle("typing", on);
    magcircuitPage.relayout();
  }
  numberInput.addEventListener("focus", function () { typing(true); });
  numberInput.addEventListener("blur", function () { typing(false); });

  // What the device's keyboard typed, one key per character.
  numberInput.addEventListener("input", function () {
    var typed = numberInput.value;
    numberInput.value = "";
    for (var i = 0; i < typed.length; i++) {
      magcircuitPage.sendKey(typed[i], codeOf(typed[i]));
    }
  });
  // Erasing and Enter in the field, where the device's keyboard sends no key.
  numberInput.addEventListener("beforeinput", function (event) {
    if (event.inputType === "deleteContentBackward") magcircuitPage.sendKey("Backspace", "Backspace");
    else if (event.inputType === "insertLineBreak") magcircuitPage.sendKey("Enter", "Enter");
    else return;
    event.preventDefault();
  });

  show(touch);
  return { openNumberPad: openNumberPad };
})();
