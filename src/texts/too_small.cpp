// SPDX-License-Identifier: MIT
#include "texts/too_small.h"

#include "screen/cp866.h"

namespace magcircuit {

// Only the Russian pieces go through cp(); the English text and the size, such as "60 x 20", are
// ASCII, which has the same bytes in code page 866.
std::vector<std::string> tooSmallMessage(int cols, int rows) {
  const std::string now = std::to_string(cols) + " x " + std::to_string(rows);
  return {
      "magcircuit needs a terminal of at least 80 x 23 characters; this one is " + now +
          ". Please make the window larger, or press Ctrl+C to leave.",
      cp("Для magcircuit нужен терминал не меньше 80 x 23 знаков, а этот ") + now +
          cp(". Увеличьте, пожалуйста, окно или нажмите Ctrl+C, чтобы выйти."),
  };
}

}  // namespace magcircuit
