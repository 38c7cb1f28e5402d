// SPDX-License-Identifier: MIT
#include "entry/entry_field.h"

#include <string>

#include "core/unwind.h"
#include "entry/entry_value.h"
#include "entry/field_fit.h"

namespace magcircuit {
namespace {

constexpr char kMarker = static_cast<char>(220);  // ▄

// A digit, or a key whose first character is "-" or ".".
bool isEntryChar(const std::string& key) {
  const char c = key[0];
  return (key.size() == 1 && c >= '0' && c <= '9') || c == '-' || c == '.';
}

class EntryField {
 public:
  explicit EntryField(Program& p) : p_(p), con_(p.con) {}

  EntryOutcome run(SpaceRule spaceRule) {
    con_.CONMOVE(p_.state.FieldRow, p_.state.FieldCol);
    con_.CONWRITE(std::string(1, kMarker));
    con_.CONMOVE(p_.state.FieldRow, p_.state.FieldCol);
    for (;;) {
      pollPoint(p_);
      const std::string key = con_.CONKEY();
      applyRestartRule(p_);
      if (key.empty()) {
        con_.waitForInput();
        continue;
      }
      if (key[0] == '\r') {
        showText(text_ + ' ');
        p_.state.EnteredValue = entryTextValue(text_);
        return EntryOutcome::Value;
      }
      if (isEntryChar(key)) {
        if (text_.size() < kEntryLength) {
          text_ += key[0];
          showText(text_ + kMarker);
        }
        continue;
      }
      const bool laterRow = p_.state.IterationNo > 2;
      if (key[0] != '\b' && !laterRow) continue;
      if (key == " " && laterRow) {
        if (spaceRule == SpaceRule::Ignored) continue;
        return EntryOutcome::Finish;
      }
      erase();
    }
  }

 private:
  void showText(const std::string& shown) {
    con_.CONMOVE(p_.state.FieldRow, p_.state.FieldCol);
    con_.CONWRITE(shown);
  }

  void erase() {
    if (text_.empty()) return;
    text_.pop_back();
    showText(text_ + "  ");
    showText(text_ + kMarker);
  }

  Program& p_;
  Console& con_;
  std::string text_;
};

}  // namespace

EntryOutcome GETNUMBER(Program& p, SpaceRule spaceRule) {
  return EntryField(p).run(spaceRule);
}

}  // namespace magcircuit
