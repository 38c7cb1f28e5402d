// SPDX-License-Identifier: MIT
// magcircuit.exe: the program in the Windows console.
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "main/command_line.h"
#include "main/named_report_files.h"
#include "main/named_variant.h"
#include "main/program_end.h"
#include "messages/messages.h"
#include "report/file_patterns.h"
#include "report/html_report.h"
#include "report/report_files.h"
#include "report/report_format.h"
#include "report/temporary_registry.h"
#include "terminal/windows/console_terminal.h"
#include "terminal/windows/tone_player.h"
#include "terminal/windows/win32_console.h"
#include "texts/too_small.h"

using namespace magcircuit;

namespace {

// The status Windows gives a console program that Ctrl+C ends.
constexpr int kCtrlCStatus = static_cast<int>(0xC000013AU);

void put(DWORD stream, std::string_view utf8) {
  if (!utf8.empty()) wincon::printText(stream, utf8);
}

std::string userLanguage() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return {};
  std::string ascii;
  for (const wchar_t* c = name; *c != 0 && *c < 0x80; ++c) ascii += static_cast<char>(*c);
  return ascii;  // "ru-RU"
}

std::optional<std::filesystem::path> documentsFolder() {
  PWSTR path = nullptr;
  std::optional<std::filesystem::path> folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) {
    folder = std::filesystem::path(path);
  }
  ::CoTaskMemFree(path);
  return folder;
}

ConsoleOptions consoleOptions(const CommandLine& line) {
  ConsoleOptions options;
  // Documented for consoles that take virtual-terminal sequences but draw
  // them wrongly.
  const char* legacy = std::getenv("MAGCIRCUIT_LEGACY_CONSOLE");
  options.cellsOnly = legacy != nullptr && *legacy != '\0' && std::string_view(legacy) != "0";
  options.silent = line.beep == BeepChoice::Off;
  options.tooSmall = tooSmallMessage;
  return options;
}

std::string timeStamp(WallClock::time_point when) {
  const std::time_t t = WallClock::to_time_t(when);
  std::tm local{};
  localtime_s(&local, &t);
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local));
}

std::string utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Creates the file unless a file of that name exists already, and tells
// whether one did. Any other failure is left to the report files to tell.
bool alreadyTaken(const std::filesystem::path& path) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return false;
  }
  return ::GetLastError() == ERROR_FILE_EXISTS;
}

// The report files: those the command line names, or, for a student who
// started the program by a double click and asked for none, all three in
// Documents, named by the time the run began. The record names them.
struct ReportPlan {
  std::string report;
  std::string table;
  std::string html;
};

// The files in Documents are made only once there is something to keep
// (the first input table complete), so a run ended before that leaves no
// clutter there.
class DocumentsFiles {
 public:
  explicit DocumentsFiles(WallClock::time_point started) : started_(started) {}

  // At a change of the log: the files are made at its first calculation.
  void changed(const RunLog& log, ReportFiles& files) {
    if (!made_ && !refusal_ && !log.calculations.empty()) make(log, files);
    if (made_) files.write(log);
  }
  const ReportPlan& plan() const { return plan_; }
  bool made() const { return made_; }
  const std::optional<std::string>& refusal() const { return refusal_; }

 private:
  void make(const RunLog& log, ReportFiles& files) {
    const std::optional<std::filesystem::path> folder = documentsFolder();
    if (!folder) return;
    const std::string stamp = "magcircuit-" + timeStamp(started_);
    // Two runs started in the same second must not share their files: the
    // first free name ("-2", "-3" ... after the time) is taken by creating
    // its report file at once, so a run beside this one skips it.
    for (int n = 1; n < 100 && plan_.report.empty(); ++n) {
      const std::string name = n == 1 ? stamp : stamp + "-" + std::to_string(n);
      if (alreadyTaken(*folder / (name + ".txt"))) continue;
      plan_.report = utf8Path(*folder / (name + ".txt"));
      plan_.table = utf8Path(*folder / (name + ".csv"));
      plan_.html = utf8Path(*folder / (name + ".html"));
    }
    if (plan_.report.empty()) return;
    files.add(plan_.report, reportLayout());
    files.add(plan_.table, csvLayout());
    files.add(plan_.html, htmlLayout());
    refusal_ = files.create(log);
    made_ = !refusal_;
  }

  WallClock::time_point started_;
  ReportPlan plan_;
  bool made_ = false;
  std::optional<std::string> refusal_;
};

std::string pathsText(const ReportPlan& plan) {
  std::string text;
  if (!plan.report.empty()) text += "Отчет: " + plan.report + "\n";
  if (!plan.table.empty()) text += "Таблица значений (CSV): " + plan.table + "\n";
  if (!plan.html.empty()) text += "Отчет HTML: " + plan.html + "\n";
  return text;
}

// From the console's restore to the end of the last write and the record's
// printing, Ctrl+C and Ctrl+Break wait: Windows would otherwise end the
// program in the middle of the write. The program then ends as Ctrl+C
// ends it. On a disk that hangs, a second one (the first may have ended
// the run) ends the program at once, telling which files may not hold the
// last row.
std::atomic<int> gCtrlCs{0};
std::atomic<bool> gEndAtOnce{false};
std::string gLastWords;  // set before gEndAtOnce

BOOL WINAPI noteLateCtrlC(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (++gCtrlCs >= 2 && gEndAtOnce) {
    put(STD_ERROR_HANDLE, gLastWords);
    removeRememberedTemporaries();
    ::ExitProcess(static_cast<UINT>(kCtrlCStatus));
  }
  return TRUE;
}

void finishWrites(ReportFiles& files) {
  if (const std::optional<std::string> unfinished = files.unfinishedWrites()) {
    gLastWords = "magcircuit: " + *unfinished + "\n";
    gEndAtOnce = true;
  }
  files.finish();
  gEndAtOnce = false;
}

Outcome runProgramOn(ConsoleTerminal& terminal, Program& program) {
  Outcome outcome = runForOutcome(program, [&program](const TerminalEnd& end) {
    const bool interrupted = end.signal != 0;  // else the console is gone
    if (interrupted) ++gCtrlCs;
    return interruptedOutcome(program, interrupted ? kCtrlCStatus : 1, 0, interrupted);
  });
  // Every way out gives the console back here, before anything is printed.
  ::SetConsoleCtrlHandler(noteLateCtrlC, TRUE);
  terminal.restore();
  return outcome;
}

int takeConsoleAndRun(wincon::Win32Console& console, const CommandLine& line, bool ownConsole) {
  // A report file that cannot be created is told before the screen is taken.
  ReportFiles files;
  if (const std::optional<std::string> refusal = createNamedReportFiles(line, files)) {
    put(STD_ERROR_HANDLE, "magcircuit: " + *refusal + "\n");
    return 2;
  }
  std::optional<ConsoleTerminal> terminal;
  try {
    std::unique_ptr<wincon::TonePlayer> tones;
    if (line.beep == BeepChoice::Tone) tones = wincon::openWaveOut();
    terminal.emplace(console, std::move(tones), consoleOptions(line));
  } catch (const TerminalEnd&) {
    put(STD_ERROR_HANDLE, "magcircuit: " + tr("must be run in a terminal\n"));
    return 1;
  }
  Program program(*terminal);
  program.log.student = line.student;
  DocumentsFiles documents(WallClock::now());
  const bool inDocuments = ownConsole && files.empty();
  if (inDocuments) {
    program.log.changed = [&](const RunLog& log) { documents.changed(log, files); };
  } else if (!files.empty()) {
    program.log.changed = [&files](const RunLog& log) { files.write(log); };
  }
  const Outcome outcome = runProgramOn(*terminal, program);
  put(STD_OUTPUT_HANDLE, outcome.out);
  finishWrites(files);
  std::string failures = reportFileFailures(files);
  if (documents.refusal()) failures += "magcircuit: " + *documents.refusal() + "\n";
  if (documents.made() && failures.empty()) put(STD_OUTPUT_HANDLE, pathsText(documents.plan()));
  put(STD_ERROR_HANDLE, outcome.err + failures + reportFileNotes(files));
  ::SetConsoleCtrlHandler(noteLateCtrlC, FALSE);
  if (gCtrlCs > 0) return kCtrlCStatus;
  return outcome.status == 0 && !failures.empty() ? 4 : outcome.status;
}

}  // namespace

int main(int argc, char** argv) {
  useBuiltInCatalogue(userLanguage());
  // A variant file dropped onto the program comes as its only argument.
  const char* const dropped[] = {argc > 0 ? argv[0] : "magcircuit", "--variant",
                                 argc > 1 ? argv[1] : ""};
  CommandLine line =
      isDroppedVariant(argc, argv) ? parseCommandLine(3, dropped) : parseCommandLine(argc, argv);
  // cmd hands `*.csv` over as it stands.
  line.checkPaths = expandedPatterns(line.checkPaths);
  if (line.action != CommandLine::Action::Run) {
    const wincon::Utf8ConsoleOutput utf8;  // the answers are UTF-8
    return answerCommandLine(line, stdout, stderr);
  }
  if (const std::optional<std::string> refusal = handOutNamedVariant(line)) {
    put(STD_ERROR_HANDLE, "magcircuit: " + *refusal + "\n");
    return 2;
  }
  wincon::Win32Console console;
  if (!console.attached()) {
    put(STD_ERROR_HANDLE, "magcircuit: " + tr("must be run in a terminal\n"));
    return 1;
  }
  // Started by a double click: the console is the program's own, and
  // Windows closes it as soon as the program ends.
  const bool ownConsole = console.processCount() == 1;
  const int status = takeConsoleAndRun(console, line, ownConsole);
  if (ownConsole) {
    waitForAnyKey(console, "\nНажмите любую клавишу\n");
  }
  return status;
}
