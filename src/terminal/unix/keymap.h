// SPDX-License-Identifier: MIT
#pragma once
// The key tables behind the key decoder: which key a complete sequence
// names. Private to the decoder (keydecoder.cpp, keydecoder_tables.cpp and
// the table of key forms); nothing else includes this.
#include "screen/key.h"
#include "terminal/pc_keys.h"
#include "terminal/unix/sequence_params.h"
#include "terminal/unix/terminal_profile.h"

namespace magcircuit::keymap {

// Modifier bits as terminals number them in a sequence's modifier parameter.
using pckeys::kAlt;
using pckeys::kCtrl;
using pckeys::kShift;

// A key as a sequence names it, before it becomes a scan code.
struct KeyName {
  enum class Kind { Unknown, Function, Navigation, Char, Scan };
  Kind kind = Kind::Unknown;
  // Function: 1..12. Navigation: the key's plain scan code (kUp, kHome, ...).
  // Char: the character. Scan: a fixed scan code.
  int code = 0;
  int mods = 0;
  // On the Linux console Shift+F1/F2 send what F11/F12 send: the function
  // key this press is when the real modifier state shows no Shift.
  int unshifted = 0;
};

// The modifier bits of a modifier parameter (1 + bits; Meta counts as Alt).
int modifiersFromParam(int param);
// ESC [ params final, with no private marker and no intermediates.
KeyName csiKeyName(const SequenceParams& params, unsigned char final, TerminalFlavor flavor);
// ESC O params final.
KeyName ss3KeyName(const SequenceParams& params, unsigned char final);
// ESC [ [ final: the Linux console's F1..F5.
KeyName linuxFunctionName(unsigned char final);
// The key a name stands for.
Key keyFor(const KeyName& name);
// Esc followed by a character: Alt with that key.
Key altKey(char32_t character);
// ESC [ code ; modifiers u of the kitty keyboard protocol, or nullopt when
// it is a press that stands for a signal key (Ctrl+C, Ctrl+Z, Ctrl+\).
Key kittyKey(const SequenceParams& params);
// The signal a kitty-protocol press stands for (the keys the terminal's
// line discipline would have turned into signals), or 0.
int kittySignal(const SequenceParams& params);

}  // namespace magcircuit::keymap
