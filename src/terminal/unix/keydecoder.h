// SPDX-License-Identifier: MIT
#pragma once
// Turns the bytes a terminal sends into the program's keys.
//
// Ordinary keys arrive as ASCII or UTF-8 and become their code page 866 code.
// Extended keys (arrows, editing keys, F1..F12 and the rest, with their
// modifiers) arrive as escape sequences and become code 0 plus the PC scan
// code; so do the kitty keyboard protocol's forms (ESC [ code ; modifiers
// u), as the same keys as the older forms of the same presses. Esc before
// a character, Enter, Backspace or Space is Esc and then that key: Alt
// means nothing with them here, and a multiplexer that holds a lone Esc
// back sends the key typed next together with it (ESC 5). A comma is the
// point (pckeys::typedKey). A mouse report (SGR form 1006 or the older X10
// form) of a left-button press becomes a click on the terminal cell it
// names (the terminal's row and column, not yet the screen's); releases,
// other buttons, the wheel and motion give nothing. The terminal's answers
// to the program's own queries are taken out as reports and never act as
// keys. Any other complete escape sequence that names no key (focus and
// mode reports, cursor position reports, paste markers, strings) is dropped
// whole: none of its bytes is typed, and it is no key at all. Only a
// sequence cut short (its bytes came too slowly, or a key cut into it) is
// one unknown key, since a key was pressed.
//
// When several modifiers are held, the scan code follows the strongest:
// Alt over Ctrl over Shift (the PC has only one code per key and modifier).
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/key.h"
#include "terminal/unix/charset_locale.h"
#include "terminal/unix/sequence_params.h"
#include "terminal/unix/terminal_profile.h"

namespace magcircuit {

// The key tables behind the decoder, private to it (keymap.h).
namespace keymap {
struct KeyName;
}  // namespace keymap

// What a terminal said of itself in answer to the program's queries, or a
// signal key that reached the program as a key sequence.
struct TerminalReport {
  enum class Kind {
    KittyFlags,        // ESC [ ? flags u: the kitty keyboard protocol is there
    DeviceAttributes,  // ESC [ ? ... c: the answer that ends every query
    Mode,              // ESC [ ? mode ; state $ y: a private mode's state
    Signal,            // Ctrl+C, Ctrl+Z or Ctrl+\ in the kitty protocol
    DirectColour,      // ESC P 1 + r RGB (or Tc) ESC \: 24-bit colours
    Status,            // ESC [ 0 n: the terminal has read all before the request
    Version,           // ESC P > | name and version ESC \: the terminal names itself (XTVERSION)
  };
  TerminalReport(Kind kind, int value = 0, int state = 0, std::string text = {})
      : kind(kind), value(value), state(state), text(std::move(text)) {}

  Kind kind;
  int value;         // the flags, the mode number, the signal, the status
  int state;         // Mode: 1 set, 2 reset, 3 permanently set, 4 permanently reset, 0 unknown
  std::string text;  // Version: the terminal's name and version ("XTerm(379)", "kitty(0.26.5)")
  bool operator==(const TerminalReport&) const = default;
};

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a lone Esc, or an escape sequence cut between two reads, may
  // wait for its next byte before it is decided.
  static constexpr std::chrono::milliseconds kEscWait{20};
  // How long a lone Esc may wait instead while the terminal still owes an
  // answer to the program's questions: a pause on the line right after an
  // answer's ESC must not spill the rest of it (XTVERSION's "379") into a
  // number as typed text. A key typed after the Esc decides at once.
  static constexpr std::chrono::milliseconds kAnswerGap{1000};

  explicit KeyDecoder(TerminalFlavor flavor = TerminalFlavor::Xterm) : flavor_(flavor) {}

  // True once the terminal has answered the kitty keyboard protocol's
  // question: the program then speaks the protocol, and a bare ESC [ R is F3.
  bool kittyProtocol() const { return kittyProtocol_; }

  // Bytes read at time now; the keys they complete are appended to out.
  void feed(std::string_view bytes, Clock::time_point now, std::vector<Key>& out);
  // When undecided bytes (a lone Esc, a cut sequence) must be resolved:
  // kEscWait after the last of them arrived.
  std::optional<Clock::time_point> deadline() const;
  // Resolves what is pending once its deadline has passed.
  void expire(Clock::time_point now, std::vector<Key>& out);

  // The Linux console sends the same bytes for F1 with and without Ctrl or
  // Alt; the probe reads the real modifier state when a function key is
  // decoded (bit 0 Shift, bit 2 Ctrl, bit 3 Alt).
  void setModifierProbe(std::function<int()> probe) { probe_ = std::move(probe); }

  // Until when the terminal owes answers to the program's questions (none
  // owed: nullopt), asked whenever a pending Esc's deadline is worked out.
  void setAnswersAwaited(std::function<std::optional<Clock::time_point>()> until) {
    answersAwaited_ = std::move(until);
  }

  // The reports decoded since the last call, in order.
  std::vector<TerminalReport> takeReports() { return std::exchange(reports_, {}); }

  // A terminal in an eight-bit locale types one byte per key; without this
  // table, bytes above 0x7F are read as UTF-8.
  void setSingleByteInput(const SingleByteTable& table) { singleByte_ = table; }

 private:
  enum class State { Ground, Utf8, Esc, Csi, Ss3, LinuxFn, Mouse, String, StringEsc };

  void step(unsigned char byte, Clock::time_point now, std::vector<Key>& out);
  bool ground(unsigned char byte, Clock::time_point now, std::vector<Key>& out);
  bool escape(unsigned char byte, std::vector<Key>& out);
  static bool typesAfterEsc(unsigned char byte);
  bool escThenKey(std::vector<Key>& out);
  bool mayBeAnswer() const;
  bool answerAwaited() const;
  bool utf8(unsigned char byte, std::vector<Key>& out);
  bool controlSequence(unsigned char byte, std::vector<Key>& out);
  bool string(unsigned char byte, std::vector<Key>& out);
  bool startUtf8(unsigned char lead);
  void finishUtf8(std::vector<Key>& out);
  void eightBitKey(unsigned char byte, std::vector<Key>& out);
  void characterKey(char32_t c, std::vector<Key>& out);
  bool rxvtShiftFinal(unsigned char byte) const;
  void finishSequence(unsigned char final, std::vector<Key>& out);
  void mouseReport(int button, int col, int row, bool press, std::vector<Key>& out);
  // A private-marked or intermediate sequence that answers a query.
  bool takeAnswer(unsigned char final);
  // A device control string that answers a capability query.
  bool takeCapabilityAnswer();
  void emitName(keymap::KeyName name, std::vector<Key>& out);
  void emitNameOrDrop(const std::optional<keymap::KeyName>& name, std::vector<Key>& out);
  void csiKey(unsigned char final, std::vector<Key>& out);
  void abandon(std::vector<Key>& out);
  void escBeforeReport(std::vector<Key>& out);
  void toGround();

  TerminalFlavor flavor_;
  bool kittyProtocol_ = false;
  std::function<int()> probe_;
  std::function<std::optional<Clock::time_point>()> answersAwaited_;
  std::optional<SingleByteTable> singleByte_;

  State state_ = State::Ground;
  // ESC ESC: the sequence after the second Esc was sent with Alt held.
  bool altPrefix_ = false;
  // What is pending outlasted a key's own bytes while an answer was owed:
  // what follows must be the rest of an answer, or it ends the Esc.
  bool lateAnswer_ = false;
  // The byte after Esc that opened the current sequence or string.
  unsigned char introducer_ = 0;
  // True until a byte follows the introducer.
  bool bare_ = false;
  SequenceParams params_;
  bool privateOrIntermediate_ = false;
  // The private marker ('<' .. '?') that opened the parameters, or 0.
  unsigned char privateMarker_ = 0;
  bool intermediate_ = false;
  int mouseBytesLeft_ = 0;
  std::array<int, 3> mouseBytes_{};  // an X10 report's button, column and row bytes
  std::vector<TerminalReport> reports_;
  // The start of a device control string, enough to know a capability or
  // version answer.
  std::string stringStart_;
  char32_t utf8Code_ = 0;
  char32_t utf8Min_ = 0;
  int utf8Left_ = 0;
  // A CR was the last byte: an LF right after it belongs to the same Enter.
  bool afterCr_ = false;
  Clock::time_point crAt_{};
  Clock::time_point pendingSince_{};
};

}  // namespace magcircuit
