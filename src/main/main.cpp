// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/command_line.h"
#include "main/ending_signals.h"
#include "main/named_report_files.h"
#include "main/named_variant.h"
#include "main/program_end.h"
#include "messages/locale_dir.h"
#include "messages/messages.h"
#include "report/report_files.h"
#include "report/temporary_registry.h"
#include "terminal/unix/profile_reader.h"
#include "terminal/unix/signals.h"
#include "terminal/unix/tty_io.h"
#include "terminal/unix/tty_terminal.h"
#include "texts/credits.h"
#include "texts/too_small.h"

using namespace magcircuit;

namespace {

void put(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// After an ending signal the terminal may have stopped reading, and the
// signal must still end the program: on a terminal the record goes out
// through a non-blocking descriptor of its own, given up after a short wait.
void putBeforeSignalEnd(const TtyTerminal& terminal, std::FILE* stream, std::string_view text) {
  const int standard = ::fileno(stream);
  if (!::isatty(standard)) {
    put(stream, text);
    std::fflush(stream);
    return;
  }
  if (terminal.outputGone() || text.empty()) return;
  const int fd = ownTerminalDescriptor(standard);
  if (fd == standard) return;  // the shell's own descriptor must stay blocking
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::size_t written = 0;
  (void)writeWatching(fd, text, -1, written);
  ::close(fd);
}

// The record of the student's work is taken from the program before its
// screen is left, so the program outlives the run.
Outcome runProgramOn(TtyTerminal& terminal, Program& program) {
  Outcome outcome = runForOutcome(program, [&program](const TerminalEnd& end) {
    // After a hangup there is no terminal left to print on.
    return interruptedOutcome(program, 1, end.signal, end.signal != 0 && end.signal != SIGHUP);
  });
  outcome.out = terminal.localText(outcome.out);
  outcome.err = terminal.localText(outcome.err);
  return outcome;
}

// Gives the terminal back with the ending signals held from that moment:
// one that comes during the last write and the record's printing ends the
// program after them. Returns the first one that came after the program's
// last wait, or 0.
int restoreHoldingSignals(TtyTerminal& terminal) {
  const std::vector<int> ending = signals::endingSignals();
  blockEndingSignals(ending);
  terminal.restore();
  holdEndingSignals(ending);
  return terminal.takeEndingSignal();
}

// Where a second signal's last words go: standard error through a
// non-blocking descriptor of its own where it is a terminal, which may have
// stopped reading. -1 when there is none.
int lastWordsDescriptor() {
  if (!::isatty(STDERR_FILENO)) return STDERR_FILENO;
  const int fd = ownTerminalDescriptor(STDERR_FILENO);
  if (fd == STDERR_FILENO) return -1;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

// Waits for the last write of the report files; on a disk that hangs, a
// second ending signal (`first` is one the program already acts on) ends
// the program at once, telling which files may not hold the last row.
void finishWrites(ReportFiles& files, int first) {
  const std::optional<std::string> unfinished = files.unfinishedWrites();
  if (!unfinished) return files.finish();
  const int fd = lastWordsDescriptor();
  endAtOnceOnSecondSignal(first, "magcircuit: " + *unfinished + "\n", fd);
  files.finish();
  stopEndingAtOnce();
  if (fd >= 0 && fd != STDERR_FILENO) ::close(fd);
}

int runOnTerminal(TtyTerminal& terminal, ReportFiles& files, const std::string& student) {
  Program program(terminal);
  program.log.student = student;
  if (!files.empty()) program.log.changed = [&files](const RunLog& log) { files.write(log); };
  const Outcome outcome = runProgramOn(terminal, program);
  // Every way out restores the terminal here, before anything is printed.
  const int late = restoreHoldingSignals(terminal);
  if (outcome.signal != 0) {
    putBeforeSignalEnd(terminal, stdout, outcome.out);
    finishWrites(files, outcome.signal);
    putBeforeSignalEnd(terminal, stderr, reportFileFailures(files) + reportFileNotes(files));
    return endBySignal(outcome.signal);
  }
  // The record may go to a file (magcircuit > work.txt): a failed write is
  // told like a report file's.
  const bool recorded =
      std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout) == outcome.out.size() &&
      std::fflush(stdout) == 0;
  const std::string lost =
      recorded
          ? ""
          : "magcircuit: " + fill(tr("cannot write the record: %s"), std::strerror(errno)) + "\n";
  finishWrites(files, late);
  const std::string failures = reportFileFailures(files);
  put(stderr, outcome.err + failures + reportFileNotes(files) + lost);
  std::fflush(stderr);
  if (late != 0) return endBySignal(late);
  const bool anyLost = !failures.empty() || !recorded;
  return outcome.status == 0 && anyLost ? 4 : outcome.status;
}

// From before the report files are made until the terminal is taken (a
// slow disk may take a while), keys typed wait unechoed for the program,
// as they would on its screen; a signal in that time, and a refusal before
// its message, give the terminal its modes back.
class QuietInput {
 public:
  QuietInput() {
    if (::tcgetattr(STDIN_FILENO, &before_) != 0) return;
    termios quiet = before_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON);
    quiet.c_cc[VMIN] = 1;
    quiet.c_cc[VTIME] = 0;
    restoreModesOnSignals(STDIN_FILENO, before_);
    active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    if (!active_) forgetModesToRestore();
  }
  ~QuietInput() { giveBack(); }
  QuietInput(const QuietInput&) = delete;
  QuietInput& operator=(const QuietInput&) = delete;

  // The keys typed stay for whoever reads the terminal next.
  void giveBack() {
    if (!active_) return;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &before_);
    forgetModesToRestore();
    active_ = false;
  }

 private:
  termios before_{};
  bool active_ = false;
};

BeepMode beepModeOf(BeepChoice choice) {
  switch (choice) {
    case BeepChoice::Bell:
      return BeepMode::Bell;
    case BeepChoice::Off:
      return BeepMode::Off;
    case BeepChoice::Tone:
      break;
  }
  return BeepMode::Tone;
}

// The terminal the screen goes to: standard output when it is one, else the
// controlling terminal, so that `magcircuit > work.txt` draws on the
// terminal and leaves the record in the file, as full-screen filters do.
// -1 when there is none to draw on.
int screenDescriptor() {
  if (::isatty(STDOUT_FILENO)) return STDOUT_FILENO;
  const int tty = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty >= 0 && ::isatty(tty)) return tty;
  if (tty >= 0) ::close(tty);
  return -1;
}

// Taking the terminal over can itself be ended by a signal (the terminal
// gives it back before the error leaves the constructor).
int takeTerminalAndRun(TerminalProfile profile, ReportFiles& files, BeepMode beep, int screenFd,
                       const std::string& student) {
  TtyOptions options;
  options.screenFd = screenFd;
  options.beep = beep;
  options.profile = std::move(profile);
  options.tooSmall = tooSmallMessage;
  std::optional<TtyTerminal> terminal;
  // A fault takes the report files' temporaries with it.
  signals::setFatalCleanup(removeRememberedTemporaries);
  try {
    terminal.emplace(std::move(options));
  } catch (const TerminalEnd& end) {
    return end.signal != 0 ? endBySignal(end.signal) : 1;
  }
  return runOnTerminal(*terminal, files, student);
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
  if (const std::optional<std::string> refusal = handOutNamedVariant(line)) {
    put(stderr, "magcircuit: " + *refusal + "\n");
    return 2;
  }
  letOversizedWritesFail();
  removeTemporariesOnSignals(signals::endingSignals(), signals::fatalSignals());
  const int screenFd = ::isatty(STDIN_FILENO) ? screenDescriptor() : -1;
  if (screenFd < 0) {
    put(stderr, "magcircuit: " + tr("must be run in a terminal\n"));
    return 1;
  }
  // Terminals the program cannot work with are refused before they are touched.
  TerminalProfile profile = readTerminalProfile();
  if (!profile.controllingTerminal) {
    put(stderr, "magcircuit: " + tr("the terminal is not the program's controlling terminal "
                                    "(was it started with setsid?), so Ctrl+C would not reach "
                                    "it; start it from the terminal's shell\n"));
    return 1;
  }
  if (!profile.cursorAddressing) {
    put(stderr, "magcircuit: " + fill(tr("the terminal type \"%s\" cannot place the cursor "
                                         "(its description has no cursor addressing); run the "
                                         "program in a full-screen terminal\n"),
                                      profile.term));
    return 1;
  }
  // A report file that cannot be created is told before the screen is
  // taken, and nothing is drawn before the files exist.
  ReportFiles files;
  QuietInput quiet;
  if (const std::optional<std::string> refusal = createNamedReportFiles(line, files)) {
    quiet.giveBack();
    put(stderr, "magcircuit: " + *refusal + "\n");
    return 2;
  }
  quiet.giveBack();
  const int status =
      takeTerminalAndRun(std::move(profile), files, beepModeOf(line.beep), screenFd, line.student);
  // An ending signal that came at any moment before this ends the program.
  return lastStatus(status, signals::endingSignals());
}
