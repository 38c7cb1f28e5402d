#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/main_sequence.h"
#include "app/unwind.h"
#include "screen/tty_terminal.h"
#include "texts/credits.h"

using namespace magcircuit;

namespace {

constexpr std::string_view kUsage = "usage: magcircuit [--help | --version]\n";

int reportArithmeticFault() {
  std::fputs(
      "magcircuit: в расчете произошло деление на ноль или переполнение.\n"
      "Проверьте исходные данные.\n",
      stderr);
  return 3;
}

int runOnTerminal() {
  TtyTerminal terminal;
  try {
    Program program(terminal);
    runProgram(program);
    terminal.restore();
    std::printf("%.*s\n", static_cast<int>(kCreditLine.size()), kCreditLine.data());
    return 0;
  } catch (const ArithmeticFault&) {
    terminal.restore();
    return reportArithmeticFault();
  } catch (const ProgrammingError& e) {
    terminal.restore();
    std::fprintf(stderr, "magcircuit: internal error: %s\n", e.what.c_str());
    return 70;
  } catch (const TerminalEnd& end) {
    terminal.restore();
    if (end.signal != 0) {
      signal(end.signal, SIG_DFL);
      raise(end.signal);
    }
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      std::printf("magcircuit: a trainer for the analysis of a three-branch magnetic circuit.\n%.*s",
                  static_cast<int>(kUsage.size()), kUsage.data());
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::printf("magcircuit %.*s\n", static_cast<int>(kVersion.size()), kVersion.data());
      return 0;
    }
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("magcircuit: must be run in a terminal\n", stderr);
    return 1;
  }
  return runOnTerminal();
}
