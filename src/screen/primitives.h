// SPDX-License-Identifier: MIT
#pragma once
// Direct-video primitives: the only operations that write screen cells
// straight, without the console's output position or current colours.
// Cells that would fall outside the 2000 cells of the screen are skipped.
#include <span>
#include <string_view>

#include "screen/cells.h"

namespace magcircuit {

void QPRINT(Screen& screen, int row, int col, std::string_view text, int attr);
void QPRINTC(Screen& screen, int row, int left, int right, std::string_view text, int attr);
void QFILL(Screen& screen, int row, int col, int height, int width, int ch, int attr);
void QATTR(Screen& screen, int row, int col, int height, int width, int attr);

// The buffer span starts at the element the rectangle goes to or comes from;
// elements beyond its end are neither written nor read.
void QSAVE(const Screen& screen, int row, int col, int height, int width,
           std::span<SavedCell> buffer);
void QREST(Screen& screen, int row, int col, int height, int width,
           std::span<const SavedCell> buffer);

}  // namespace magcircuit
