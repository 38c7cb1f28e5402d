// Placeholder until the calculation phases exist: the program waits at the
// restart point, with the function keys working.
#include "circuit/phases.h"
#include "app/unwind.h"

namespace magcircuit {

void runInputPhase(Program& p) {
  for (;;) {
    pollPoint(p);
    const std::string key = p.con.CONKEY();
    applyRestartRule(p);
    if (key.empty()) p.con.waitForInput();
  }
}
void runApproximationPhase(Program&) {}
void runIterationPhase(Program&) {}

}  // namespace magcircuit
