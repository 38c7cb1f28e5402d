// SPDX-License-Identifier: MIT
#include "app/main_sequence.h"

#include "app/finish.h"
#include "app/work_end.h"
#include "circuit/phases.h"
#include "core/unwind.h"
#include "screen/cp866.h"
#include "texts/about.h"
#include "texts/help.h"

namespace magcircuit {
namespace {

void armFunctionKeys(Program& p) {
  TRAPON(p.traps, TrapKey::F10);
  TRAPON(p.traps, TrapKey::F1);
  TRAPSET(p.traps, TrapKey::F1, [&p] { HELPSCREEN1(p); });
  TRAPSET(p.traps, TrapKey::F10, [&p] { finishOrRepeatHandler(p); });
  TRAPON(p.traps, TrapKey::F5);
  TRAPSET(p.traps, TrapKey::F5, [&p] { ABOUTSCREEN(p); });
}

constexpr std::string_view kHelpLabel = "F1-ПОМОЩЬ";
constexpr std::string_view kExitLabel = "F10-ВЫХОД";

// A click on a key label of the title bar acts as that key.
ClickScope titleBarClicks() {
  return ClickScope{{{1, cp(kHelpLabel), 1}, {1, cp(kExitLabel), 10}}, false};
}

void drawTitleBar(Console& con) {
  static const std::string help = cp("  " + std::string(kHelpLabel) + " ");
  static const std::string title = cp("       Р А С Ч Е Т   М А Г Н И Т Н Ы Х   Ц Е П Е Й    ");
  static const std::string exit = cp("  " + std::string(kExitLabel) + "  ");
  con.CONCOLOR(2, 8);
  con.CONWRITE(help);
  con.CONCOLOR(0, 7);
  con.CONWRITE(title);
  con.CONCOLOR(2, 8);
  con.CONWRITE(exit);
}

// One pass from the restart point to the end of the final prompt. Leaves by
// RestartUnwind when a restart request is honoured.
void runCalculation(Program& p) {
  restartPoint(p);
  runInputPhase(p);
  runApproximationPhase(p);
  runIterationPhase(p);
  runFinalPrompt(p);
}

}  // namespace

void restartPoint(Program& p) {
  ++p.restarts;
  p.state.RestartRequested = 0;
  writeFinishMenuSettings(p.menu);
  armFunctionKeys(p);
  p.clicks = titleBarClicks();
  p.con.CONCOLOR(15, 1);
  p.con.CONCLEAR();
  p.con.CONMOVE(1, 1);
  drawTitleBar(p.con);
  p.state.IterationNo = 2;
}

void runProgram(Program& p) {
  p.windows = WindowStack{};
  try {
    for (;;) {
      try {
        runCalculation(p);
        break;
      } catch (const RestartUnwind&) {
        // The restart point clears the screen and starts over.
        abandonCalculation(p);
      }
    }
  } catch (const FinishUnwind&) {
    // "Закончить" from any depth: whatever was open is abandoned.
  }
  // The work is taken down before the exit screen clears it.
  closeRunLog(p, CalculationState::Interrupted);
  showExitScreen(p);
}

}  // namespace magcircuit
