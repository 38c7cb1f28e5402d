// SPDX-License-Identifier: MIT
#pragma once
// The program's ways out of deep code, thrown only where the interrupted
// work is abandoned: a restart and the finish are caught by the main
// sequence, a failed calculation by main().

namespace magcircuit {

// A restart request found set: back to the restart point.
struct RestartUnwind {};
// "Закончить" chosen in the finish menu: on to the exit screen from any depth.
struct FinishUnwind {};
// Division by zero or overflow in the calculation.
struct ArithmeticFault {};

}  // namespace magcircuit
