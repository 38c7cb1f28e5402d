// SPDX-License-Identifier: MIT
#pragma once
// How a run of the program ends, the same on every platform: the record of
// the student's work is taken from the program before its screen is left,
// and what is to be printed waits until the backend has given the terminal
// back.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "app/main_sequence.h"
#include "app/work_end.h"
#include "core/unwind.h"
#include "messages/messages.h"
#include "report/report_files.h"
#include "report/work_record.h"
#include "screen/terminal.h"

namespace magcircuit {

inline constexpr std::string_view kFaultReport =
    "magcircuit: в расчете произошло деление на ноль или переполнение.\n"
    "Проверьте исходные данные.\n";

// What to print (UTF-8) once the terminal is given back, and the exit status.
struct Outcome {
  int status = 0;
  int signal = 0;  // where the platform has signals: the one to end by, else 0
  std::string out;
  std::string err;
};

// The end of a run stopped from outside (a signal, Ctrl+C) or by the
// terminal going away: the calculation is closed as interrupted, and the
// record printed when there is a terminal left to print it on.
inline Outcome interruptedOutcome(Program& program, int status, int signal, bool printRecord) {
  closeRunLog(program, CalculationState::Interrupted);
  return {status, signal, printRecord ? endRecord(program.log) : std::string(), {}};
}

// Runs the program; `onEnd(end)` gives the outcome when the terminal stops
// the run from outside.
inline Outcome runForOutcome(Program& program,
                             const std::function<Outcome(const TerminalEnd&)>& onEnd) {
  try {
    runProgram(program);
    return {0, 0, endRecord(program.log), {}};
  } catch (const ArithmeticFault&) {
    closeRunLog(program, CalculationState::ArithmeticFault);
    // The data that caused the fault first, then the report.
    return {3, 0, workOnScreen(program.log), std::string(kFaultReport)};
  } catch (const TerminalEnd& end) {
    return onEnd(end);
  } catch (const ProgrammingError& e) {
    return {70, 0, {}, "magcircuit: internal error: " + e.what + "\n"};
  } catch (const std::exception& e) {
    return {70, 0, {}, std::string("magcircuit: internal error: ") + e.what() + "\n"};
  }
}

// The report files that do not hold the end of the work, told once the
// screen is left and the writes are done.
inline std::string reportFileFailures(const ReportFiles& files) {
  std::string text;
  for (const std::string& failure : files.failures()) text += "magcircuit: " + failure + "\n";
  return text;
}

// The files that are complete although a write of theirs failed on the way.
inline std::string reportFileNotes(const ReportFiles& files) {
  std::string text;
  for (const std::string& note : files.notes()) text += "magcircuit: " + note + "\n";
  return text;
}

}  // namespace magcircuit
