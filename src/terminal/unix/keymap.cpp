// SPDX-License-Identifier: MIT
// Which key each complete escape sequence names.
#include <optional>
#include <string_view>

#include "screen/cp866.h"

#include "terminal/pc_keys.h"
#include "terminal/unix/key_forms.h"
#include "terminal/unix/keydecoder.h"
#include "terminal/unix/keymap.h"

namespace magcircuit::keymap {
namespace {

// rxvt's finals for Shift, Ctrl and Ctrl+Shift in place of ~.
int suffixModifiers(unsigned char final) {
  switch (final) {
    case '$':
      return kShift;
    case '^':
      return kCtrl;
    case '@':
      return kCtrl | kShift;
    default:
      return 0;
  }
}

// The protocol's modifier bits: Shift 1, Alt 2, Ctrl 4, Super 8, Hyper 16,
// Meta 32 (taken as Alt), Caps Lock 64, Num Lock 128 (not modifiers here).
int kittyModifiers(int param) {
  if (param < 2) return 0;
  const int bits = param - 1;
  constexpr int kKittyMeta = 32;
  return (bits & (kShift | kAlt | kCtrl)) | ((bits & kKittyMeta) ? kAlt : 0);
}

// The modifiers a form's parameters carry; -1 when they do not fit the
// form (a report, a cursor movement, a bare form that means another key).
int formModifiers(forms::Mods mods, const SequenceParams& params, unsigned char final) {
  switch (mods) {
    case forms::Mods::None:
      return params.any ? -1 : 0;
    case forms::Mods::Letter:
      if (params.fields == 1) return params.any ? -1 : 0;
      if (params.fields == 2 && params.at(0) <= 1) return modifiersFromParam(params.at(1));
      return -1;
    case forms::Mods::ModifiedOnly:
      if (params.fields != 2 || params.at(0) > 1 || params.at(1) < 2) return -1;
      return modifiersFromParam(params.at(1));
    case forms::Mods::Tilde:
      if (params.fields > 2) return -1;
      return suffixModifiers(final) | modifiersFromParam(params.at(1));
    case forms::Mods::LastParam:
      return params.any ? modifiersFromParam(params.at(params.fields - 1)) : 0;
    case forms::Mods::Kitty:  // a third field is the text the key types
      return params.fields <= 3 ? kittyModifiers(params.at(1)) : -1;
    case forms::Mods::Ignored:
    case forms::Mods::Plain:
      return 0;
  }
  return -1;
}

bool numbered(forms::Mods mods) {
  return mods == forms::Mods::Tilde || mods == forms::Mods::Kitty;
}

// The key of the first row the sequence fits, or nullopt.
std::optional<KeyName> lookUp(forms::Intro intro, const SequenceParams& params, unsigned char final,
                              KeyContext context) {
  const unsigned flavorBit = 1u << static_cast<int>(context.flavor);
  for (const forms::KeyForm& form : forms::kKeyForms) {
    if (form.intro != intro || !(form.flavors & flavorBit)) continue;
    if (form.when == forms::When::KittyProtocol && !context.kittyProtocol) continue;
    if (form.finals.find(static_cast<char>(final)) == std::string_view::npos) continue;
    if (numbered(form.mods) && form.number != params.at(0)) continue;
    const int mods = formModifiers(form.mods, params, final);
    if (mods < 0) continue;
    if (form.key.kind == KeyName::Kind::Signal && mods != form.key.mods) continue;
    KeyName key = form.key;
    key.mods |= mods;
    return key;
  }
  return std::nullopt;
}

// Ctrl with a key: the control code the older forms send for it.
Key ctrlKey(int code) {
  if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
  if (code >= '@' && code <= '_') return Key::ordinary(static_cast<unsigned char>(code & 0x1F));
  return Key::extended(scan::kUnknown);
}

// A character key with no modifier but Shift: the character, in code page
// 866; a letter with Shift is its capital (the protocol names the key by
// its unshifted character).
Key characterKey(int code, int mods) {
  if ((mods & kShift) && code >= 'a' && code <= 'z') code -= 'a' - 'A';
  if (code >= 0x20 && code < 0x7F) return Key::ordinary(static_cast<unsigned char>(code));
  const int cp866 = unicodeToCp866(static_cast<char32_t>(code));
  if (cp866 >= 0x80) return Key::ordinary(static_cast<unsigned char>(cp866));
  return Key::extended(scan::kUnknown);
}

}  // namespace

std::optional<Key> kittyTextKey(const SequenceParams& params) {
  const int code = params.at(0);
  if (code < 0x20 || code > 0x10FFFF || params.fields > 3) return std::nullopt;
  const int mods = kittyModifiers(params.at(1));
  if (mods & kAlt) return altKey(static_cast<char32_t>(code));
  if (mods & kCtrl) return ctrlKey(code);
  return characterKey(code, mods);
}

int modifiersFromParam(int param) {
  if (param < 2) return 0;
  const int bits = param - 1;
  constexpr int kMeta = 8;
  return (bits & (kShift | kAlt | kCtrl)) | ((bits & kMeta) ? kAlt : 0);
}

std::optional<KeyName> csiKeyName(const SequenceParams& params, unsigned char final,
                                  KeyContext context) {
  return lookUp(forms::Intro::Csi, params, final, context);
}

std::optional<KeyName> ss3KeyName(const SequenceParams& params, unsigned char final) {
  return lookUp(forms::Intro::Ss3, params, final, KeyContext{});
}

std::optional<KeyName> linuxFunctionName(unsigned char final) {
  return lookUp(forms::Intro::LinuxFn, SequenceParams{}, final,
                KeyContext{TerminalFlavor::LinuxConsole});
}

Key keyFor(const KeyName& name) {
  switch (name.kind) {
    case KeyName::Kind::Function:
      return pckeys::functionKey(name.code, name.mods);
    case KeyName::Kind::Navigation:
      return pckeys::navigationKey(name.code, name.mods);
    case KeyName::Kind::Char:
      if (name.mods & kAlt) return altKey(static_cast<char32_t>(name.code));
      if (name.code == '\t' && (name.mods & kShift)) return Key::extended(forms::kShiftTab);
      return Key::ordinary(static_cast<unsigned char>(name.code));
    case KeyName::Kind::Scan:
      return Key::extended(static_cast<unsigned char>(name.code));
    case KeyName::Kind::Unknown:
    case KeyName::Kind::Signal:
      break;
  }
  return Key::extended(scan::kUnknown);
}

Key altKey(char32_t character) {
  const int code = pckeys::altScanCode(character);
  return Key::extended(static_cast<unsigned char>(code != 0 ? code : scan::kUnknown));
}

}  // namespace magcircuit::keymap
