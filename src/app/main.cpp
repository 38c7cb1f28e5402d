#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/locale_dir.h"
#include "app/main_sequence.h"
#include "app/messages.h"
#include "core/unwind.h"
#include "terminal/unix/tty_terminal.h"
#include "texts/credits.h"

using namespace magcircuit;

namespace {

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
  // The terminal's character set and the language of the messages come from
  // the locale; the numbers the program formats do not.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  useGettextCatalogues(localeDirBesideProgram());
  const CommandLine line = parseCommandLine(argc, argv);
  if (line.action != CommandLine::Action::Run) return answerCommandLine(line, stdout, stderr);
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    put(stderr, "magcircuit: " + tr("must be run in a terminal\n"));
    return 1;
  }
  return takeTerminalAndRun();
}
