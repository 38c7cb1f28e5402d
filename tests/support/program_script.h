// SPDX-License-Identifier: MIT
#pragma once
// Whole runs of the program over the cell model: the keys a student types,
// one per wait, and the program they drive.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "app/main_sequence.h"
#include "app/work_end.h"
#include "core/unwind.h"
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
  // Branch 1 of this circuit stays at 0 (its error >99 every row): row 1's
  // six values, then the three fluxes of each later row.
  Script& branchOneAtZero(std::initializer_list<std::string_view> rowOne,
                          std::initializer_list<std::initializer_list<std::string_view>> rows) {
    values({"100", "2", "800", "3", "500", "2"}).values(rowOne);
    for (auto row : rows) values(row);
    return *this;
  }
  // That circuit through row 8: its ninth non-decreasing error comes with
  // row 8, so it diverges there; or it runs out of rows.
  Script& divergesInRowEight() {
    return branchOneAtZero({"0", "1", "100", ".960", "-100", "-.960"}, {{"0", ".999", ".505"},
                                                                        {"0", "1.010", ".433"},
                                                                        {"0", "1.015", ".411"},
                                                                        {"0", "1.015", ".411"},
                                                                        {"0", "1.015", ".422"},
                                                                        {"0", "1.015", ".411"},
                                                                        {"0", "1.015", ".411"}});
  }
  Script& runsOutOfRows() {
    return branchOneAtZero({"0", "1", "200", "1.371", "-150", "-1.20"}, {{"0", "1.159", ".591"},
                                                                         {"0", "1.067", ".454"},
                                                                         {"0", "1.031", ".422"},
                                                                         {"0", "1.021", ".411"},
                                                                         {"0", "1.015", ".422"},
                                                                         {"0", "1.015", ".411"},
                                                                         {"0", "1.015", ".411"}});
  }
  const std::vector<Key>& all() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

// Local time is UTC from here on, so the dates and times a run's files
// give do not depend on the machine's zone.
inline void useUtc() {
#ifdef _WIN32
  _putenv_s("TZ", "UTC");
  _tzset();
#else
  ::setenv("TZ", "UTC", 1);
  ::tzset();
#endif
}

struct ProgramRun {
  explicit ProgramRun(const Script& script) { term.typeEach(script.all()); }
  // Runs until the program waits with no key left.
  void untilWaiting() { EXPECT_THROW(runProgram(p), ScriptExhausted); }
  // Runs to the end of the script: through the exit screen, or ended where
  // the program still waits as an ending signal ends it, or by a division
  // by zero.
  void toTheEnd() {
    try {
      runProgram(p);
    } catch (const ScriptExhausted&) {
      closeRunLog(p, CalculationState::Interrupted);
    } catch (const ArithmeticFault&) {
      closeRunLog(p, CalculationState::ArithmeticFault);
    }
  }

  ScriptedTerminal term;
  Program p{term};
};

}  // namespace magcircuit::test
