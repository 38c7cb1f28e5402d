// SPDX-License-Identifier: MIT
#pragma once
// Whole runs of the program over the cell model: the keys a student types,
// one per wait, and the program they drive.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "app/main_sequence.h"
#include "support/scripted_terminal.h"

namespace magcircuit::test {

// The keys of a run, one per wait.
class Script {
 public:
  Script& values(std::initializer_list<std::string_view> typed) {
    for (std::string_view v : typed) {
      text(v);
      text("\r");
    }
    return *this;
  }
  Script& text(std::string_view typed) {
    for (char c : typed) keys_.push_back(Key::ordinary(static_cast<unsigned char>(c)));
    return *this;
  }
  Script& keys(std::initializer_list<Key> more) {
    keys_.insert(keys_.end(), more.begin(), more.end());
    return *this;
  }
  // F10, then the bar down to "Повторить ввод" and Enter.
  Script& repeat() { return keys({fkey(10), arrow(scan::kDown), enter()}); }
  // The six input values of the circuit below; the next entry waits in row 1.
  Script& circuitInput() { return values({"800", "3", "500", "2", "0", "4"}); }
  // Inputs and row 1 of a converging circuit, whose fluxes are read off the
  // curve 2.4 Um / (150 + |Um|) at the voltages the rows show (82, 7.179, -97
  // in row 4); the next entry waits in table row `rows` + 1.
  Script& circuitThroughRow(int rows) {
    circuitInput();
    values({"200", "1.371", "50", ".600", "-150", "-1.20"});
    if (rows >= 2) values({"1.015", ".164", "-1.01"});
    if (rows >= 3) values({".887", ".113", "-.966"});
    if (rows >= 4) values({".848", ".110", "-.943"});
    return *this;
  }
  const std::vector<Key>& all() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

struct ProgramRun {
  explicit ProgramRun(const Script& script) { term.typeEach(script.all()); }
  // Runs until the program waits with no key left.
  void untilWaiting() { EXPECT_THROW(runProgram(p), ScriptExhausted); }

  ScriptedTerminal term;
  Program p{term};
};

}  // namespace magcircuit::test
