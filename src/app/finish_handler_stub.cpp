// Placeholder until the choice menu exists: F10 ends the program.
#include "app/finish.h"
#include "app/unwind.h"

namespace magcircuit {

void finishOrRepeatHandler(Program&) { throw FinishUnwind{}; }

}  // namespace magcircuit
