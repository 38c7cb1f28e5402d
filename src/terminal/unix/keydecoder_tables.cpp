// Which key each complete escape sequence names.
#include <string_view>

#include "terminal/pc_keys.h"
#include "terminal/unix/key_forms.h"
#include "terminal/unix/keydecoder.h"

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
    case forms::Mods::Ignored:
    case forms::Mods::Plain:
      return 0;
  }
  return -1;
}

// The key of the row the sequence matches, or an unknown key.
KeyName lookUp(forms::Intro intro, const SequenceParams& params, unsigned char final,
               TerminalFlavor flavor) {
  const unsigned flavorBit = 1u << static_cast<int>(flavor);
  for (const forms::KeyForm& form : forms::kKeyForms) {
    if (form.intro != intro || !(form.flavors & flavorBit)) continue;
    if (form.finals.find(static_cast<char>(final)) == std::string_view::npos) continue;
    if (form.mods == forms::Mods::Tilde && form.number != params.at(0)) continue;
    const int mods = formModifiers(form.mods, params, final);
    if (mods < 0) return KeyName{};
    KeyName key = form.key;
    key.mods |= mods;
    return key;
  }
  return KeyName{};
}

}  // namespace

int modifiersFromParam(int param) {
  if (param < 2) return 0;
  const int bits = param - 1;
  constexpr int kMeta = 8;
  return (bits & (kShift | kAlt | kCtrl)) | ((bits & kMeta) ? kAlt : 0);
}

KeyName csiKeyName(const SequenceParams& params, unsigned char final, TerminalFlavor flavor) {
  return lookUp(forms::Intro::Csi, params, final, flavor);
}

KeyName ss3KeyName(const SequenceParams& params, unsigned char final) {
  return lookUp(forms::Intro::Ss3, params, final, TerminalFlavor::Xterm);
}

KeyName linuxFunctionName(unsigned char final) {
  return lookUp(forms::Intro::LinuxFn, SequenceParams{}, final, TerminalFlavor::LinuxConsole);
}

Key keyFor(const KeyName& name) {
  switch (name.kind) {
    case KeyName::Kind::Function:
      return pckeys::functionKey(name.code, name.mods);
    case KeyName::Kind::Navigation:
      return pckeys::navigationKey(name.code, name.mods);
    case KeyName::Kind::Char:
      if (name.mods & kAlt) return altKey(static_cast<char32_t>(name.code));
      return Key::ordinary(static_cast<unsigned char>(name.code));
    case KeyName::Kind::Scan:
      return Key::extended(static_cast<unsigned char>(name.code));
    case KeyName::Kind::Unknown:
      break;
  }
  return Key::extended(scan::kUnknown);
}

Key altKey(char32_t character) {
  const int code = pckeys::altScanCode(character);
  return Key::extended(static_cast<unsigned char>(code != 0 ? code : scan::kUnknown));
}

}  // namespace magcircuit::keymap
