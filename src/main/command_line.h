// SPDX-License-Identifier: MIT
#pragma once
// The command line: what the user asked for, and the answers to --help,
// --version and to a line the program does not understand.
#include <cstdio>
#include <string>
#include <vector>

namespace magcircuit {

// How the program's alerts sound (--beep).
enum class BeepChoice {
  Tone,  // the 800 Hz tone where the program can play it, else the bell
  Bell,  // always the terminal's bell, spaced as the tone
  Off,   // silent
};

struct CommandLine {
  enum class Action { Run, ShowHelp, ShowVersion, CheckTable, Refuse };
  Action action = Action::Run;
  BeepChoice beep = BeepChoice::Tone;
  // Report files (--report, --csv, --html); empty when not asked for.
  std::string reportPath;
  std::string csvPath;
  std::string htmlPath;
  // Who does the work (--student), for the record and the report files.
  std::string student;
  // For CheckTable (--check FILE...): the tables of values and HTML reports
  // to check, and the folders that hold them, as named; and where the
  // summary CSV goes (--summary), empty when not asked for.
  std::vector<std::string> checkPaths;
  std::string summaryPath;
  // The variant the work is held against (--variant FILE), or for --check
  // the folder of variants each file's id is found in (--variants DIR);
  // empty when not asked for.
  std::string variantPath;
  std::string variantsFolder;
  // For Refuse: what is wrong, in the user's language, without the
  // program's name in front.
  std::string complaint;
};

// Reads the arguments after the program's name. --help and --version act
// at once, as the first of them is met; the first fault refuses the line.
CommandLine parseCommandLine(int argc, const char* const* argv);

std::string helpText();
std::string versionText();

// Answers a line whose action is not Run: the help or the version on
// `out`, a refusal with a hint to --help on `err`. Returns the exit status:
// 0 answered, 1 the answer could not be written, 2 the line was refused.
// --check answers with the check of the table and its own exit status.
int answerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace magcircuit
