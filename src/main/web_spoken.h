// SPDX-License-Identifier: MIT
#pragma once
// What the browser page tells a screen reader beyond the screen's text:
// the value the entry field takes, the open menu with its selected item,
// and the last completed table row with its values.
#include "core/program.h"
#include "terminal/web/web_terminal.h"

namespace magcircuit {

WebTerminal::Spoken spokenState(const Program& p);

}  // namespace magcircuit
