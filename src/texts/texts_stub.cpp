// Placeholder until the help and about screens exist.
#include "texts/about.h"
#include "texts/help.h"

namespace magcircuit {

void HELPSCREEN1(Program&) {}
void HELPSCREEN2(Program&) {}
void HELPSCREEN3(Program&) {}
void ABOUTSCREEN(Program&) {}

}  // namespace magcircuit
