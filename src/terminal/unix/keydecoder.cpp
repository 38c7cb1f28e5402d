// SPDX-License-Identifier: MIT
// The byte-by-byte reading of terminal input: one state per kind of pending
// sequence, so that every byte is looked at once however the input is cut
// into reads, and nothing but a few numbers is kept for a sequence in progress.
#include "terminal/unix/keydecoder.h"

#include "screen/cp866.h"
#include "terminal/pc_keys.h"
#include "terminal/unix/keymap.h"

namespace magcircuit {
namespace {

constexpr unsigned char kEscByte = 0x1B;
constexpr unsigned char kBel = 0x07;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kBackspace = 8;
// Ctrl+Space sends NUL; the PC reports it as the extended key 3.
constexpr unsigned char kCtrlSpace = 3;
// Bits of the Linux console's modifier state.
constexpr int kProbeShift = 1;
constexpr int kProbeCtrl = 4;
constexpr int kProbeAlt = 8;
// Bits of a mouse report's button code: Shift, Meta and Ctrl held, the
// pointer moved, the wheel turned; the low two bits name the button.
constexpr int kMouseModifiers = 4 | 8 | 16;
constexpr int kX10Offset = 32;  // an X10 report adds 32 to each of its bytes

Key escKey() {
  return Key::ordinary(kEscByte);
}
Key unknownKey() {
  return Key::extended(scan::kUnknown);
}

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The byte after ESC [ in the terminal's answers: ? (device attributes,
// modes, the keyboard protocol's flags), > (the terminal's own name and
// version in some), 0 (the status).
bool answerMarker(unsigned char byte) {
  return byte == '?' || byte == '>' || byte == '0';
}

// The first byte of the device control strings that answer: > (the
// terminal's name and version), 1 or 0 (a capability it has or lacks).
bool stringAnswerStart(unsigned char byte) {
  return byte == '>' || byte == '1' || byte == '0';
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now, std::vector<Key>& out) {
  // What waited too long was complete on its own; the new bytes start afresh.
  expire(now, out);
  // Still pending after a pause longer than a key's own bytes take: only
  // the rest of an answer may follow.
  if (state_ != State::Ground && now >= pendingSince_ + kEscWait) lateAnswer_ = true;
  for (char c : bytes) step(static_cast<unsigned char>(c), now, out);
  if (state_ != State::Ground && !bytes.empty()) pendingSince_ = now;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
  if (state_ == State::Ground) return std::nullopt;
  return pendingSince_ + (mayBeAnswer() && answerAwaited() ? kAnswerGap : kEscWait);
}

// What is pending could still become one of the answers the terminal
// gives: a lone Esc, ESC [ alone or with the marker ? or >, a device
// control string.
bool KeyDecoder::mayBeAnswer() const {
  switch (state_) {
    case State::Esc:
      return true;
    case State::Csi:
      return bare_ || privateMarker_ == '?' || privateMarker_ == '>';
    case State::String:
    case State::StringEsc:
      return introducer_ == 'P';
    default:
      return false;
  }
}

bool KeyDecoder::answerAwaited() const {
  if (!answersAwaited_) return false;
  const std::optional<Clock::time_point> until = answersAwaited_();
  return until && pendingSince_ < *until;
}

void KeyDecoder::expire(Clock::time_point now, std::vector<Key>& out) {
  if (state_ == State::Ground || now < *deadline()) return;
  switch (state_) {
    case State::Esc:
      if (altPrefix_) out.push_back(escKey());
      out.push_back(escKey());
      break;
    case State::Utf8:  // a cut character is dropped
      break;
    case State::Csi:
    case State::Ss3:
    case State::String:
      abandon(out);
      break;
    default:
      out.push_back(unknownKey());
      break;
  }
  toGround();
}

void KeyDecoder::step(unsigned char byte, Clock::time_point now, std::vector<Key>& out) {
  // A state that cannot take the byte ends its sequence and leaves the byte to
  // the state it returns to (ground, or Esc); each of those takes it.
  for (bool taken = false; !taken;) {
    switch (state_) {
      case State::Ground:
        taken = ground(byte, now, out);
        break;
      case State::Utf8:
        taken = utf8(byte, out);
        break;
      case State::Esc:
        taken = escape(byte, out);
        break;
      case State::Csi:
      case State::Ss3:
      case State::LinuxFn:
      case State::Mouse:
        taken = controlSequence(byte, out);
        break;
      case State::String:
      case State::StringEsc:
        taken = string(byte, out);
        break;
    }
  }
}

bool KeyDecoder::ground(unsigned char byte, Clock::time_point now, std::vector<Key>& out) {
  const bool lfEndsEnter = afterCr_ && now - crAt_ < kEscWait;
  afterCr_ = false;
  switch (byte) {
    case kEscByte:
      state_ = State::Esc;
      altPrefix_ = false;
      return true;
    case '\r':
      afterCr_ = true;
      crAt_ = now;
      out.push_back(Key::ordinary(kEnter));
      return true;
    case '\n':  // LF alone is Enter too; CR LF (pasted lines) is one Enter
      if (!lfEndsEnter) out.push_back(Key::ordinary(kEnter));
      return true;
    case 0x7F:
    case 0x08:
      out.push_back(Key::ordinary(kBackspace));
      return true;
    case 0x00:
      out.push_back(Key::extended(kCtrlSpace));
      return true;
    default:
      break;
  }
  if (byte < 0x80) {
    out.push_back(Key::ordinary(pckeys::typedKey(byte)));
  } else if (singleByte_) {
    eightBitKey(byte, out);
  } else {
    startUtf8(byte);  // a byte that cannot start a character is dropped
  }
  return true;
}

bool KeyDecoder::escape(unsigned char byte, std::vector<Key>& out) {
  if (byte == kEscByte) {
    // ESC ESC: the first may be Alt for what the second starts (rxvt sends
    // Alt+F1 so); a third shows that the first was a key of its own. An
    // Esc that waited long was a key too: Alt is typed in one go.
    if (altPrefix_) out.push_back(escKey());
    if (lateAnswer_) out.push_back(escKey());
    altPrefix_ = !lateAnswer_;
    lateAnswer_ = false;
    return true;
  }
  if (altPrefix_ && byte != '[' && byte != 'O') {
    out.push_back(escKey());
    altPrefix_ = false;
    return false;
  }
  if (lateAnswer_ && byte != '[' && byte != 'P') return escThenKey(out);
  introducer_ = byte;
  bare_ = true;
  switch (byte) {
    case '[':
    case 'O':
      state_ = byte == '[' ? State::Csi : State::Ss3;
      params_ = {};
      privateOrIntermediate_ = false;
      privateMarker_ = 0;
      intermediate_ = false;
      return true;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
      state_ = State::String;
      stringStart_.clear();
      return true;
    default:
      break;
  }
  if (typesAfterEsc(byte)) return escThenKey(out);
  out.push_back(keymap::altKey(byte));
  toGround();
  return true;
}

// Alt means nothing to the program with a character, Enter, Backspace or
// Space, and a multiplexer that holds a lone Esc back sends the key typed
// next with it, as one sequence (ESC 5): so Esc and such a key are two
// keys, Esc and then the key, wherever they come from.
bool KeyDecoder::typesAfterEsc(unsigned char byte) {
  return byte >= 0x20 || byte == '\r' || byte == '\n' || byte == kBackspace;
}

// The Esc is a key of its own; the byte after it is read afresh.
bool KeyDecoder::escThenKey(std::vector<Key>& out) {
  out.push_back(escKey());
  toGround();
  return false;
}

bool KeyDecoder::startUtf8(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    utf8Left_ = 1;
    utf8Code_ = lead & 0x1F;
    utf8Min_ = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    utf8Left_ = 2;
    utf8Code_ = lead & 0x0F;
    utf8Min_ = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    utf8Left_ = 3;
    utf8Code_ = lead & 0x07;
    utf8Min_ = 0x10000;
  } else {
    return false;
  }
  state_ = State::Utf8;
  return true;
}

bool KeyDecoder::utf8(unsigned char byte, std::vector<Key>& out) {
  if (!isContinuation(byte)) {  // cut short: drop it and read the byte afresh
    toGround();
    return false;
  }
  utf8Code_ = (utf8Code_ << 6) | (byte & 0x3F);
  if (--utf8Left_ == 0) finishUtf8(out);
  return true;
}

void KeyDecoder::finishUtf8(std::vector<Key>& out) {
  const char32_t c = utf8Code_;
  const bool wellFormed = c >= utf8Min_ && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
  if (!wellFormed) {
    toGround();
  } else {
    characterKey(c, out);
  }
}

void KeyDecoder::eightBitKey(unsigned char byte, std::vector<Key>& out) {
  const char32_t c = (*singleByte_)[byte - 0x80];
  if (c == 0) {  // a key all the same, just none the program knows
    out.push_back(unknownKey());
    toGround();
  } else {
    characterKey(c, out);
  }
}

void KeyDecoder::characterKey(char32_t c, std::vector<Key>& out) {
  // The code page's control-code glyphs (an arrow glyph is 27) must not act
  // as Esc, Enter or Backspace: only its upper half is typed.
  const int code = unicodeToCp866(c);
  out.push_back(code >= 0x80 ? Key::ordinary(static_cast<unsigned char>(code)) : unknownKey());
  toGround();
}

bool KeyDecoder::controlSequence(unsigned char byte, std::vector<Key>& out) {
  if (state_ == State::Mouse) {  // X10 mouse report: three raw bytes
    mouseBytes_[static_cast<std::size_t>(3 - mouseBytesLeft_)] = byte - kX10Offset;
    if (--mouseBytesLeft_ == 0) {
      // Button 3 is a release in this form.
      mouseReport(mouseBytes_[0], mouseBytes_[1], mouseBytes_[2], (mouseBytes_[0] & 3) != 3, out);
      toGround();
    }
    return true;
  }
  if (byte < 0x20 || byte >= 0x7F) {  // a key cut into the sequence
    abandon(out);
    return false;
  }
  if (state_ == State::LinuxFn) {
    emitNameOrDrop(keymap::linuxFunctionName(byte), out);
    return true;
  }
  const bool first = bare_;
  if (first && lateAnswer_ && !answerMarker(byte)) {
    abandon(out);
    return false;
  }
  bare_ = false;
  if (state_ == State::Csi && first && byte == '[') {
    state_ = State::LinuxFn;
  } else if (byte >= 0x40 || rxvtShiftFinal(byte)) {
    finishSequence(byte, out);
  } else if (byte < 0x30 || (byte >= '<' && byte <= '?')) {
    privateOrIntermediate_ = true;  // reports and mouse: nothing the keyboard sends
    if (byte < 0x30) {
      intermediate_ = true;
    } else if (first) {
      privateMarker_ = byte;
    }
  } else {
    params_.add(byte);
  }
  return true;
}

// rxvt ends its Shift keys in $ (ESC [ 2 $); elsewhere, and after a private
// marker or a second parameter (ESC [ 2 ; 2 $ y, a mode report), $ is an
// intermediate byte.
bool KeyDecoder::rxvtShiftFinal(unsigned char byte) const {
  return byte == '$' && flavor_ == TerminalFlavor::Rxvt && !privateOrIntermediate_ &&
         params_.fields == 1;
}

void KeyDecoder::finishSequence(unsigned char final, std::vector<Key>& out) {
  const bool sgrMouse = state_ == State::Csi && privateMarker_ == '<' && !intermediate_ &&
                        (final == 'M' || final == 'm');
  if (sgrMouse) {
    escBeforeReport(out);
    mouseReport(params_.at(0), params_.at(1), params_.at(2), final == 'M', out);
    toGround();
  } else if (state_ == State::Csi && takeAnswer(final)) {
    escBeforeReport(out);
    toGround();
  } else if (privateOrIntermediate_ || params_.release()) {
    escBeforeReport(out);  // a report no query asked for, or a key let go
    toGround();
  } else if (state_ == State::Csi && final == 'M' && !params_.any) {
    state_ = State::Mouse;
    mouseBytesLeft_ = 3;
  } else if (state_ == State::Csi) {
    csiKey(final, out);
  } else {
    emitNameOrDrop(keymap::ss3KeyName(params_, final), out);
  }
}

// A key of the table, a signal key, a kitty-protocol text key, or nothing.
void KeyDecoder::csiKey(unsigned char final, std::vector<Key>& out) {
  const std::optional<keymap::KeyName> name =
      keymap::csiKeyName(params_, final, {flavor_, kittyProtocol_});
  if (name && name->kind == keymap::KeyName::Kind::Signal) {
    escBeforeReport(out);
    reports_.push_back({TerminalReport::Kind::Signal, name->code});
    toGround();
    return;
  }
  if (!name && final == 'u') {
    if (const std::optional<Key> key = keymap::kittyTextKey(params_)) {
      out.push_back(*key);
    } else {
      escBeforeReport(out);
    }
    toGround();
    return;
  }
  emitNameOrDrop(name, out);
}

bool KeyDecoder::takeAnswer(unsigned char final) {
  using Kind = TerminalReport::Kind;
  if (privateMarker_ == 0 && !intermediate_ && final == 'n') {  // ESC [ 0 n: "all well"
    reports_.push_back({Kind::Status, params_.at(0)});
    return true;
  }
  if (privateMarker_ != '?') return false;
  if (final == 'u' && !intermediate_) {
    reports_.push_back({Kind::KittyFlags, params_.at(0)});
    kittyProtocol_ = true;
  } else if (final == 'c' && !intermediate_) {
    reports_.push_back({Kind::DeviceAttributes});
  } else if (final == 'y' && intermediate_) {  // ESC [ ? mode ; state $ y
    reports_.push_back({Kind::Mode, params_.at(0), params_.at(1)});
  } else {
    return false;
  }
  return true;
}

bool KeyDecoder::takeCapabilityAnswer() {
  if (introducer_ != 'P') return false;
  const std::string_view text = stringStart_;
  if (text.starts_with(">|")) {  // the terminal's name and version
    reports_.push_back({TerminalReport::Kind::Version, 0, 0, std::string(text.substr(2))});
    return true;
  }
  // 1+r name=value for a capability the terminal has, 0+r name for one it lacks.
  if (!text.starts_with("1+r") && !text.starts_with("0+r")) return false;
  // RGB and Tc in hexadecimal, as the query names them.
  const std::string_view name = text.substr(3);
  if (text[0] == '1' && (name.starts_with("524742") || name.starts_with("5463"))) {
    reports_.push_back({TerminalReport::Kind::DirectColour, 1});
  }
  return true;
}

void KeyDecoder::mouseReport(int button, int col, int row, bool press, std::vector<Key>& out) {
  // Only a press of the left button, with or without modifiers, clicks.
  if (press && (button & ~kMouseModifiers) == 0 && row > 0 && col > 0) {
    out.push_back(Key::click(row, col));
  }
}

void KeyDecoder::emitName(keymap::KeyName name, std::vector<Key>& out) {
  if (altPrefix_) name.mods |= keymap::kAlt;
  if (name.kind == keymap::KeyName::Kind::Function && flavor_ == TerminalFlavor::LinuxConsole &&
      probe_) {
    const int held = probe_();
    if (held & kProbeShift) name.mods |= keymap::kShift;
    if (held & kProbeCtrl) name.mods |= keymap::kCtrl;
    if (held & kProbeAlt) name.mods |= keymap::kAlt;
    if (name.unshifted != 0 && !(held & kProbeShift)) {
      name.code = name.unshifted;
      name.mods &= ~keymap::kShift;
    }
  }
  out.push_back(keymap::keyFor(name));
  toGround();
}

// A complete sequence that names no key is dropped whole. An Esc just
// before it stays a key of its own, as before a report.
void KeyDecoder::emitNameOrDrop(const std::optional<keymap::KeyName>& name, std::vector<Key>& out) {
  if (name) {
    emitName(*name, out);
    return;
  }
  escBeforeReport(out);
  toGround();
}

bool KeyDecoder::string(unsigned char byte, std::vector<Key>& out) {
  if (state_ == State::StringEsc) {
    // A capability answer is taken; any other string is dropped whole.
    takeCapabilityAnswer();
    escBeforeReport(out);
    if (byte == '\\') {  // ST ends the string
      toGround();
      return true;
    }
    state_ = State::Esc;  // any other Esc ends the string and starts anew
    altPrefix_ = false;
    return false;
  }
  // Esc and the introducer, then another key; or, after a pause, no answer.
  const bool cut = byte < 0x20 || byte == 0x7F || (lateAnswer_ && !stringAnswerStart(byte));
  if (bare_ && cut) {
    abandon(out);
    return false;
  }
  bare_ = false;
  constexpr std::size_t kKeptOfString = 64;
  if (introducer_ == 'P' && byte != kEscByte && stringStart_.size() < kKeptOfString) {
    stringStart_ += static_cast<char>(byte);
  }
  if (byte == kEscByte) {
    state_ = State::StringEsc;
  } else if (byte == kBel && introducer_ == ']') {
    escBeforeReport(out);
    toGround();
  }
  return true;
}

void KeyDecoder::abandon(std::vector<Key>& out) {
  // Esc and one introducer byte alone were Esc and then that key.
  const bool introducerOnly =
      bare_ && (state_ == State::Csi || state_ == State::Ss3 || state_ == State::String);
  if (introducerOnly) {
    if (altPrefix_) out.push_back(escKey());
    out.push_back(escKey());
    out.push_back(Key::ordinary(introducer_));
  } else {
    out.push_back(unknownKey());
  }
  toGround();
}

// No key is Alt with a report: an Esc just before one, which the report's
// own Esc seemed to make Alt, was the Esc key, pressed as the terminal
// answered.
void KeyDecoder::escBeforeReport(std::vector<Key>& out) {
  if (altPrefix_) out.push_back(escKey());
}

void KeyDecoder::toGround() {
  state_ = State::Ground;
  altPrefix_ = false;
  lateAnswer_ = false;
}

}  // namespace magcircuit
