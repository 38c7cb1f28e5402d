#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "app/main_sequence.h"
#include "core/unwind.h"
#include "terminal/unix/tty_terminal.h"
#include "texts/credits.h"

using namespace magcircuit;

namespace {

constexpr std::string_view kUsage = "usage: magcircuit [--help | --version]\n";
constexpr std::string_view kHelp =
    "magcircuit: a trainer for the analysis of a three-branch magnetic circuit\n"
    "by successive approximations, full-screen in a terminal of 80 x 25 or more.\n"
    "\n"
    "Keys: digits, - and . type a number (5 characters at most), Backspace erases,\n"
    "Enter accepts; from table row 3 on, Space ends the calculation.\n"
    "F1 help, F5 about, F10 finish or repeat the input.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 no terminal or the terminal went away, 2 bad arguments,\n"
    "3 division by zero or overflow in the calculation. See magcircuit(1).\n";
constexpr std::string_view kFaultReport =
    "magcircuit: в расчете произошло деление на ноль или переполнение.\n"
    "Проверьте исходные данные.\n";

void put(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// Ends the program the way the signal would have, now that the terminal
// is restored, so that the exit status tells the signal.
int endBySignal(int sig) {
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  return 128 + sig;  // only if the signal was blocked from outside
}

int runOnTerminal(TtyTerminal& terminal) {
  // Every way out restores the terminal before anything is printed.
  try {
    Program program(terminal);
    runProgram(program);
    terminal.restore();
    put(stdout, terminal.localText(std::string(kCreditLine) + "\n"));
    return 0;
  } catch (const ArithmeticFault&) {
    terminal.restore();
    put(stderr, terminal.localText(kFaultReport));
    return 3;
  } catch (const TerminalEnd& end) {
    terminal.restore();
    return end.signal != 0 ? endBySignal(end.signal) : 1;
  } catch (const ProgrammingError& e) {
    terminal.restore();
    put(stderr, "magcircuit: internal error: " + e.what + "\n");
    return 70;
  } catch (const std::exception& e) {
    terminal.restore();
    put(stderr, std::string("magcircuit: internal error: ") + e.what() + "\n");
    return 70;
  }
}

// Taking the terminal over can itself be ended by a signal (the terminal
// gives it back before the error leaves the constructor).
int takeTerminalAndRun() {
  std::optional<TtyTerminal> terminal;
  try {
    terminal.emplace();
  } catch (const TerminalEnd& end) {
    return end.signal != 0 ? endBySignal(end.signal) : 1;
  }
  return runOnTerminal(*terminal);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      put(stdout, kUsage);
      put(stdout, kHelp);
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      put(stdout, "magcircuit " + std::string(kVersion) + "\n");
      return 0;
    }
    put(stderr, kUsage);
    return 2;
  }
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    put(stderr, "magcircuit: must be run in a terminal\n");
    return 1;
  }
  // The terminal's character set comes from the locale.
  std::setlocale(LC_CTYPE, "");
  return takeTerminalAndRun();
}
