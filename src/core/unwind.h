#pragma once
// The program's ways out of deep code. They are thrown only where the rules
// say the interrupted work is abandoned, and caught by the main sequence.

namespace magcircuit {

// A restart request found set: back to the restart point.
struct RestartUnwind {};
// "Закончить" chosen in the finish menu: on to the exit screen from any depth.
struct FinishUnwind {};
// Division by zero or overflow in the calculation.
struct ArithmeticFault {};

}  // namespace magcircuit
