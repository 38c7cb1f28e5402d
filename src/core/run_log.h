// SPDX-License-Identifier: MIT
#pragma once
// The student's work in this run, kept for the record left on the terminal
// at the end and for the report files: every calculation whose input table
// was complete, its values row by row and its tables as the screen showed
// them. The phases fill it in as rows complete; whoever writes the files
// listens through `changed`.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace magcircuit {

// One branch in one table row, in the table's units.
struct BranchRowValues {
  float voltage = 0;      // Um as the row showed it (typed in row 1)
  float flux = 0;         // flux x 1000 as typed (as shown in the result row)
  float fluxWebers = 0;   // the flux the calculation took, in webers
  float error = 0;        // percent; rows 2 to 8 only
  float nextVoltage = 0;  // rows 2 to 8: the new voltage the row's step computed
};

struct TableRowValues {
  int number = 0;                             // table row 1..8
  std::array<BranchRowValues, 4> branches{};  // branches 1..3
  float nodeVoltage = 0;                      // rows 2 to 8: the node voltage of the row's step
};

// A flux typed into the row being filled and confirmed with Enter: taken,
// or refused by a check (0, or of the wrong sign) and asked for again.
struct TypedFlux {
  int branch = 0;     // 1..3
  float voltage = 0;  // Um as the row showed it
  float flux = 0;     // flux x 1000 as typed
  bool refused = false;
};

enum class CalculationState {
  Running,          // still on the screen, not ended
  EndedBySpace,     // the student ended it; the result row is shown
  Diverged,         // the errors kept failing to decrease
  RowLimit,         // the last table row was complete
  Abandoned,        // a restart ("Повторить ввод") left it
  Interrupted,      // the program ended (finish menu, a signal) while it ran
  ArithmeticFault,  // a division by zero or an overflow ended the program
};

using WallClock = std::chrono::system_clock;

struct CalculationLog {
  WallClock::time_point started{};
  std::array<float, 4> mmf{};               // IW of branches 1..3 as typed
  std::array<float, 4> gap{};               // Rm0 / 100000 of branches 1..3 as typed
  std::vector<TableRowValues> rows;         // completed rows, row 1 first
  std::optional<TableRowValues> resultRow;  // after the student's end, as the screen shows it
  // After the student's end: what was typed into the row left unfinished,
  // branch by branch; the result leaves it out.
  std::vector<TypedFlux> unfinishedRow;
  CalculationState state = CalculationState::Running;
  // Code page 866 lines as the screen showed them, trailing blanks cut: the
  // input table when it was complete, the iteration table as it was last
  // looked at, the status line's end message once the calculation ended.
  std::vector<std::string> inputLines;
  std::vector<std::string> tableLines;
  std::string endLine;
};

struct RunLog {
  std::vector<CalculationLog> calculations;
  // Who does the work, as the student named themselves (--student, or the
  // page's field); empty when nobody was named.
  std::string student;
  // The last calculation is the one on the screen (false before the first
  // input table is complete and after a restart).
  bool onScreen = false;
  // The end of the program has been taken down; nothing changes after it.
  bool closed = false;
  // Typed values of the input table and of the row being filled, kept until
  // they complete.
  std::array<float, 4> typedGap{};
  TableRowValues pendingRow{};
  // The last flux typed into each branch of that row, taken or refused.
  std::vector<TypedFlux> typedInRow;

  // Called after every completed row and every change of a calculation's state.
  std::function<void(const RunLog&)> changed;
  std::function<WallClock::time_point()> clock = [] { return WallClock::now(); };

  CalculationLog* current() { return onScreen ? &calculations.back() : nullptr; }
  const CalculationLog* current() const { return onScreen ? &calculations.back() : nullptr; }
  void notify() const {
    if (changed) changed(*this);
  }
};

}  // namespace magcircuit
