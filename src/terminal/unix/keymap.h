// SPDX-License-Identifier: MIT
#pragma once
// The key tables behind the key decoder: which key a complete sequence
// names. Private to the decoder (keydecoder.cpp, keymap.cpp and
// the table of key forms); nothing else includes this.
#include <optional>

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
  // Unknown: a key with no PC code (it still counts as a press).
  enum class Kind { Unknown, Function, Navigation, Char, Scan, Signal };
  Kind kind = Kind::Unknown;
  // Function: 1..12. Navigation: the key's plain scan code (kUp, kHome, ...).
  // Char: the character. Scan: a fixed scan code. Signal: the signal.
  int code = 0;
  int mods = 0;
  // On the Linux console Shift+F1/F2 send what F11/F12 send: the function
  // key this press is when the real modifier state shows no Shift.
  int unshifted = 0;
};

// The modifier bits of a modifier parameter (1 + bits; Meta counts as Alt).
int modifiersFromParam(int param);
// What a sequence's key depends on besides its bytes.
struct KeyContext {
  TerminalFlavor flavor = TerminalFlavor::Xterm;
  bool kittyProtocol = false;  // the terminal speaks the kitty keyboard protocol
};
// ESC [ params final, with no private marker and no intermediates; nullopt
// when it names no key.
std::optional<KeyName> csiKeyName(const SequenceParams& params, unsigned char final,
                                  KeyContext context);
// ESC O params final.
std::optional<KeyName> ss3KeyName(const SequenceParams& params, unsigned char final);
// ESC [ [ final: the Linux console's F1..F5.
std::optional<KeyName> linuxFunctionName(unsigned char final);
// The key a name stands for.
Key keyFor(const KeyName& name);
// Esc followed by a character: Alt with that key.
Key altKey(char32_t character);
// ESC [ code ; modifiers u of the kitty keyboard protocol for a text key
// (the code is its character, Cyrillic letters included), or nullopt when
// the code is no character.
std::optional<Key> kittyTextKey(const SequenceParams& params);

}  // namespace magcircuit::keymap
