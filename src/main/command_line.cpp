// SPDX-License-Identifier: MIT
#include "main/command_line.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "main/student_name.h"
#include "messages/messages.h"
#include "report/class_check.h"
#include "report/text_encoding.h"
#include "texts/credits.h"
#include "texts/version.h"

namespace magcircuit {
namespace {

constexpr std::string_view kProgram = "magcircuit";

std::optional<BeepChoice> beepChoiceNamed(std::string_view name) {
  if (name == "tone") return BeepChoice::Tone;
  if (name == "bell") return BeepChoice::Bell;
  if (name == "off") return BeepChoice::Off;
  return std::nullopt;
}

// One option of the line; `apply` takes its value (empty for an option
// without one) and returns a complaint when the value is wrong.
struct Option {
  std::string_view longName;
  char shortName;
  bool takesValue;
  std::optional<std::string> (*apply)(std::string_view value, CommandLine& line);
  // Its value may be left out when an option follows (--check --variant
  // FILE CSV...): the files then come after the options.
  bool valueMayFollowLater = false;
};

// A report file's name. A repeated option takes its last value; two names
// of one file are found where the files are created, for every file.
std::optional<std::string> takePath(std::string_view option, std::string_view value,
                                    std::string& path) {
  if (value.empty()) return fill(tr("option '%s' needs a value"), option);
  path = value;
  return std::nullopt;
}

// A name by the one rule of names (student_name.h).
std::optional<std::string> takeStudent(std::string_view value, CommandLine& line) {
  if (!isStudentName(value)) {
    return tr(
        "--student needs a name of 1 to 100 characters without control characters, "
        "such as --student \"Ivanov I. I., EE-21\"");
  }
  line.student = value;
  return std::nullopt;
}

const std::array<Option, 11> kOptions = {{
    {"help", 'h', false,
     [](std::string_view, CommandLine& line) -> std::optional<std::string> {
       line.action = CommandLine::Action::ShowHelp;
       return std::nullopt;
     }},
    {"version", 'V', false,
     [](std::string_view, CommandLine& line) -> std::optional<std::string> {
       line.action = CommandLine::Action::ShowVersion;
       return std::nullopt;
     }},
    {"beep", '\0', true,
     [](std::string_view value, CommandLine& line) -> std::optional<std::string> {
       const std::optional<BeepChoice> choice = beepChoiceNamed(value);
       if (!choice) {
         return fill(tr("invalid value '%s' for --beep (tone, bell or off)"), value);
       }
       line.beep = *choice;
       return std::nullopt;
     }},
    {"report", '\0', true,
     [](std::string_view value, CommandLine& line) {
       return takePath("--report", value, line.reportPath);
     }},
    {"csv", '\0', true,
     [](std::string_view value, CommandLine& line) {
       return takePath("--csv", value, line.csvPath);
     }},
    {"html", '\0', true,
     [](std::string_view value, CommandLine& line) {
       return takePath("--html", value, line.htmlPath);
     }},
    {"student", '\0', true, takeStudent},
    // --check FILE...: the files after the first are plain arguments.
    {"check", '\0', true,
     [](std::string_view value, CommandLine& line) -> std::optional<std::string> {
       if (line.action == CommandLine::Action::CheckTable) {
         return tr("--check is given twice: name every file after one --check");
       }
       line.action = CommandLine::Action::CheckTable;
       if (!value.empty()) line.checkPaths.insert(line.checkPaths.begin(), std::string(value));
       return std::nullopt;
     },
     true},
    {"summary", '\0', true,
     [](std::string_view value, CommandLine& line) {
       return takePath("--summary", value, line.summaryPath);
     }},
    {"variant", '\0', true,
     [](std::string_view value, CommandLine& line) {
       return takePath("--variant", value, line.variantPath);
     }},
    {"variants", '\0', true,
     [](std::string_view value, CommandLine& line) {
       return takePath("--variants", value, line.variantsFolder);
     }},
}};

const Option* longOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.longName == name) return &option;
  }
  return nullptr;
}

const Option* shortOption(char name) {
  for (const Option& option : kOptions) {
    if (option.shortName != '\0' && option.shortName == name) return &option;
  }
  return nullptr;
}

CommandLine refusal(std::string complaint) {
  CommandLine line;
  line.action = CommandLine::Action::Refuse;
  line.complaint = std::move(complaint);
  return line;
}

std::string dashed(const Option& option) {
  return "--" + std::string(option.longName);
}

bool answered(const CommandLine& line) {
  return line.action == CommandLine::Action::ShowHelp ||
         line.action == CommandLine::Action::ShowVersion;
}

bool writeAll(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

// The options that only go with one action, and the files that only go
// with --check.
std::optional<std::string> misplaced(const CommandLine& line,
                                     const std::vector<std::string>& arguments) {
  const bool checking = line.action == CommandLine::Action::CheckTable;
  if (!checking && !arguments.empty()) {
    return fill(tr("unexpected argument '%s'"), arguments.front());
  }
  if (!checking && !line.summaryPath.empty()) return tr("--summary goes with --check");
  if (!checking && !line.variantsFolder.empty()) {
    return tr("--variants goes with --check; a calculation takes one --variant FILE");
  }
  if (!line.variantPath.empty() && !line.variantsFolder.empty()) {
    return tr("--variant and --variants cannot go together: name one variant or one folder");
  }
  if (checking && line.checkPaths.empty() && arguments.empty()) {
    return fill(tr("option '%s' needs a value"), "--check");
  }
  if (checking && !line.student.empty()) {
    return tr("--student names who does a calculation; --check reads the names from the files");
  }
  if (checking && (!line.reportPath.empty() || !line.csvPath.empty() || !line.htmlPath.empty())) {
    return tr("--check writes no report files (--report, --csv, --html)");
  }
  return std::nullopt;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  std::vector<std::string> arguments;  // neither an option nor its value
  bool optionsEnded = false;
  for (int i = 1; i < argc && !answered(line); ++i) {
    const std::string_view arg = argv[i];
    const Option* option = nullptr;
    std::optional<std::string_view> value;
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      arguments.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg.starts_with("--")) {
      const std::string_view body = arg.substr(2);
      const std::size_t equals = body.find('=');
      option = longOption(body.substr(0, equals));
      if (option == nullptr) {
        const std::string_view named =
            equals == std::string_view::npos ? arg : arg.substr(0, 2 + equals);
        return refusal(fill(tr("unknown option '%s'"), named));
      }
      if (equals != std::string_view::npos) value = body.substr(equals + 1);
    } else {
      option = arg.size() == 2 ? shortOption(arg[1]) : nullptr;
      if (option == nullptr) return refusal(fill(tr("unknown option '%s'"), arg));
    }
    if (option->takesValue && !value) {
      const bool optionNext = i + 1 < argc && std::string_view(argv[i + 1]).starts_with("--");
      if (option->valueMayFollowLater && (i + 1 >= argc || optionNext)) {
        value = "";
      } else if (i + 1 >= argc) {
        return refusal(fill(tr("option '%s' needs a value"), dashed(*option)));
      } else {
        value = argv[++i];
      }
    }
    if (!option->takesValue && value) {
      return refusal(fill(tr("option '%s' takes no value"), dashed(*option)));
    }
    if (std::optional<std::string> complaint = option->apply(value.value_or(""), line)) {
      return refusal(std::move(*complaint));
    }
  }
  if (answered(line)) return line;
  if (std::optional<std::string> complaint = misplaced(line, arguments)) {
    return refusal(std::move(*complaint));
  }
  line.checkPaths.insert(line.checkPaths.end(), arguments.begin(), arguments.end());
  return line;
}

std::string helpText() {
  std::string text = tr("Usage: magcircuit [OPTION]...\n");
  text += tr("  or:  magcircuit --check FILE... [--summary=OUT.csv]\n");
  text +=
      tr("A trainer for the analysis of a three-branch magnetic circuit by successive\n"
         "approximations, full-screen in a terminal of 80 x 23 or more.\n");
  text += "\n";
  text += tr("  -h, --help         show this help and exit\n");
  text += tr("  -V, --version      show the version and the licence and exit\n");
  text += tr("      --beep=MODE    how alerts sound: tone (the default), bell or off\n");
  text += tr("      --report=FILE  keep the record of every calculation in FILE (text)\n");
  text += tr("      --csv=FILE     keep every table row in FILE, a table for a spreadsheet\n");
  text += tr("      --html=FILE    keep a report with the tables and two charts in FILE\n");
  text +=
      tr("      --student=NAME who does the work, \"name, group\": kept in the record and\n"
         "                     in every report file\n");
  text +=
      tr("      --check FILE...  check tables of values (--csv) and HTML reports\n"
         "                     (--html), given as files or folders, against the\n"
         "                     program's arithmetic, then exit\n");
  text +=
      tr("      --summary=OUT  with --check: also write a line per calculation to OUT,\n"
         "                     a table a spreadsheet in a Russian locale reads\n");
  text +=
      tr("      --variant=FILE hold the work against a variant file (TOML, see\n"
         "                     magcircuit(1)); with --check, every file against it\n"
         "      --variants=DIR with --check, each file against the variant in DIR\n"
         "                     whose id the file carries\n");
  text += "\n";
  text +=
      tr("At the end the tables of the calculation are left on the terminal (on the\n"
         "standard output when it is no terminal: magcircuit > work.txt).\n");
  text += "\n";
  text +=
      tr("--check recomputes every row of the table from its typed values with the\n"
         "program's own single-precision arithmetic and tells, per calculation, that\n"
         "it is consistent or the first row and cell that is not. A computed cell\n"
         "must read as the program's own value, or keep at least 6 significant\n"
         "digits and be within one unit of its last digit. It shows internal\n"
         "consistency only: a table made up with the same arithmetic passes, and it\n"
         "cannot know whether the fluxes were read off the right characteristics.\n"
         "Exit status: 0 all consistent, 1 one is not, 2 the file cannot be read as a\n"
         "table.\n");
  text += "\n";
  text +=
      tr("Each line of --check names the file, the student, the inputs (IW and\n"
         "Rm0/100000), the end, the 5 % criterion, the node voltage, the final fluxes,\n"
         "the residual, and \"consistent\" or the first cell that is not. An HTML\n"
         "report is checked by the table of values it carries, and its visible tables\n"
         "and statements against that table. With more than one file a summary\n"
         "follows, and files whose typed fluxes are the same are named together\n"
         "(\"same readings\"); the exit status is the worst of the files'. On Windows\n"
         "the program expands * and ? in the names itself.\n");
  text += "\n";
  text +=
      tr("With a variant the record and the report files say whether IW and Rm0 are\n"
         "the variant's, which fluxes are off its curves (by more than its tolerance,\n"
         "2 % unless it names one, of the curve's flux at the row's Um), the exact\n"
         "solution, and whether the answer is right: each final flux within 5 % of\n"
         "the largest exact |flux|, Uab within 5 % of the exact one. --check with a\n"
         "variant adds to each line whether the inputs are the variant's, how many\n"
         "readings are off the curve and whether the answer is right, and exits with\n"
         "1 also when the inputs are not the variant's, a reading is off or the\n"
         "answer is wrong.\n");
  text += "\n";
  text +=
      tr("Keys: digits, - and . type a number (5 characters at most), Backspace erases,\n"
         "Enter accepts; from table row 3 on, Space ends the calculation.\n"
         "F1 help, F5 about, F10 finish or repeat the input.\n");
  text +=
      tr("Some terminals keep F1 or F10 for themselves (xfce4-terminal both, GNOME\n"
         "Terminal F10): in most terminals the key with Ctrl or Alt held, or a mouse\n"
         "click on its label in the title bar, does the same.\n");
  text += "\n";
  text +=
      tr("Exit status: 0 done, 1 no terminal or the terminal went away, 2 bad arguments\n"
         "or a report file that cannot be created, 3 division by zero or overflow in\n"
         "the calculation, 4 a report file or the record could not be written.\n"
         "See magcircuit(1).\n");
  text += fill(tr("Report bugs to <%s>.\n"), MAGCIRCUIT_BUG_ADDRESS);
  return text;
}

std::string versionText() {
  return std::string(kProgram) + " " + std::string(kVersion) + "\n" +
         tr("Copyright (c) 2026 the magcircuit developers.\n"
            "MIT licence: you may use, copy, change and pass on this program;\n"
            "it comes with no warranty.\n");
}

int answerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err) {
  if (line.action == CommandLine::Action::CheckTable)
    return answerClassCheck(line.checkPaths, line.summaryPath,
                            {line.variantPath, line.variantsFolder}, out, err);
  if (line.action == CommandLine::Action::Refuse) {
    writeAll(err, std::string(kProgram) + ": " + line.complaint + "\n" +
                      tr("Try 'magcircuit --help' for more information.\n"));
    return 2;
  }
  const std::string text =
      line.action == CommandLine::Action::ShowHelp ? helpText() : versionText();
  if (!writeAll(out, text)) {
    const int error = errno;
    writeAll(err, std::string(kProgram) + ": " +
                      fill(tr("cannot write the output: %s"), std::strerror(error)) + "\n");
    return 1;
  }
  return 0;
}

}  // namespace magcircuit
