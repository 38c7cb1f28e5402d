// SPDX-License-Identifier: MIT
#include "main/command_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "texts/version.h"

namespace magcircuit {
namespace {

CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "magcircuit");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

using Action = CommandLine::Action;

TEST(CommandLine, ReadsEachOptionAndNamesWhatItRefuses) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    BeepChoice beep;
    std::string complaint;
  };
  const Case cases[] = {
      {{}, Action::Run, BeepChoice::Tone, ""},
      {{"-h"}, Action::ShowHelp, BeepChoice::Tone, ""},
      {{"--help"}, Action::ShowHelp, BeepChoice::Tone, ""},
      {{"-V"}, Action::ShowVersion, BeepChoice::Tone, ""},
      {{"--version"}, Action::ShowVersion, BeepChoice::Tone, ""},
      {{"--beep=off"}, Action::Run, BeepChoice::Off, ""},
      {{"--beep=bell"}, Action::Run, BeepChoice::Bell, ""},
      {{"--beep=tone"}, Action::Run, BeepChoice::Tone, ""},
      {{"--beep", "off"}, Action::Run, BeepChoice::Off, ""},
      {{"--beep=off", "--beep=bell"}, Action::Run, BeepChoice::Bell, ""},  // the last one counts
      {{"--"}, Action::Run, BeepChoice::Tone, ""},
      // --help and --version answer as soon as they are met.
      {{"--help", "--version"}, Action::ShowHelp, BeepChoice::Tone, ""},
      {{"--version", "--bogus"}, Action::ShowVersion, BeepChoice::Tone, ""},
      {{"--bogus", "--help"}, Action::Refuse, BeepChoice::Tone, "unknown option '--bogus'"},
      {{"--bogus=1"}, Action::Refuse, BeepChoice::Tone, "unknown option '--bogus'"},
      {{"-x"}, Action::Refuse, BeepChoice::Tone, "unknown option '-x'"},
      {{"-hV"}, Action::Refuse, BeepChoice::Tone, "unknown option '-hV'"},
      {{"-"}, Action::Refuse, BeepChoice::Tone, "unexpected argument '-'"},
      {{"data.txt"}, Action::Refuse, BeepChoice::Tone, "unexpected argument 'data.txt'"},
      {{"--", "--help"}, Action::Refuse, BeepChoice::Tone, "unexpected argument '--help'"},
      {{"--beep"}, Action::Refuse, BeepChoice::Tone, "option '--beep' needs a value"},
      {{"--beep=loud"},
       Action::Refuse,
       BeepChoice::Tone,
       "invalid value 'loud' for --beep (tone, bell or off)"},
      {{"--beep="},
       Action::Refuse,
       BeepChoice::Tone,
       "invalid value '' for --beep (tone, bell or off)"},
      {{"--help=yes"}, Action::Refuse, BeepChoice::Tone, "option '--help' takes no value"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char* arg : c.args) shown += std::string(arg) + " ";
    SCOPED_TRACE(shown);
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.complaint, c.complaint);
    if (c.action == Action::Run) {
      EXPECT_EQ(line.beep, c.beep);
    }
  }
}

TEST(CommandLine, TakesTheReportFilesNames) {
  struct Case {
    std::vector<const char*> args;
    std::string report;
    std::string csv;
    std::string complaint;
    std::string html = "";
  };
  const Case cases[] = {
      {{"--report", "work.txt"}, "work.txt", "", ""},
      {{"--html=work.html", "--csv=rows.csv"}, "", "rows.csv", "", "work.html"},
      {{"--html"}, "", "", "option '--html' needs a value"},
      {{"--report=work.txt", "--csv=rows.csv"}, "work.txt", "rows.csv", ""},
      {{"--csv", "rows.csv", "--beep=off"}, "", "rows.csv", ""},
      {{"--report"}, "", "", "option '--report' needs a value"},
      {{"--csv="}, "", "", "option '--csv' needs a value"},
      // A repeated option takes its last value; two names of one file are
      // refused where the files are created.
      {{"--report=a", "--csv=b", "--report", "c"}, "c", "b", ""},
      {{"--report=a", "--csv=./a"}, "a", "./a", ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char* arg : c.args) shown += std::string(arg) + " ";
    SCOPED_TRACE(shown);
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.complaint, c.complaint);
    if (c.complaint.empty()) {
      EXPECT_EQ(line.action, Action::Run);
      EXPECT_EQ(line.reportPath, c.report);
      EXPECT_EQ(line.csvPath, c.csv);
      EXPECT_EQ(line.htmlPath, c.html);
    }
  }
}

// --check takes any number of files and folders; the options that have no
// use with it, and a second --check, are refused.
TEST(CommandLine, CheckNamesTheFilesToCheck) {
  struct Case {
    std::vector<const char*> args;
    std::vector<std::string> paths;
    std::string summary;
    std::string complaint;
  };
  const Case cases[] = {
      {{"--check", "rows.csv"}, {"rows.csv"}, "", ""},
      {{"--check", "a.csv", "b.html", "class"}, {"a.csv", "b.html", "class"}, "", ""},
      {{"--check=a.csv", "--", "-b.csv"}, {"a.csv", "-b.csv"}, "", ""},
      {{"--check", "a.csv", "--summary", "s.csv", "b.csv"}, {"a.csv", "b.csv"}, "s.csv", ""},
      {{"--check="}, {}, "", "option '--check' needs a value"},
      {{"--check", "a.csv", "--check", "b.csv"},
       {},
       "",
       "--check is given twice: name every file after one --check"},
      {{"--summary", "s.csv"}, {}, "", "--summary goes with --check"},
      {{"--check", "a.csv", "--csv", "x.csv"},
       {},
       "",
       "--check writes no report files (--report, --csv, --html)"},
      {{"--check", "a.csv", "--student", "X"},
       {},
       "",
       "--student names who does a calculation; --check reads the names from the files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size() > 1 ? std::string(c.args[0]) + " " + c.args[1] : c.args[0]);
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.complaint, c.complaint);
    if (!c.complaint.empty()) continue;
    EXPECT_EQ(line.action, Action::CheckTable);
    EXPECT_EQ(line.checkPaths, c.paths);
    EXPECT_EQ(line.summaryPath, c.summary);
  }
}

// A variant goes with a calculation (--variant) or with --check, which also
// takes a folder of them; options may come between --check and its files.
TEST(CommandLine, VariantsGoWithACalculationOrWithCheck) {
  struct Case {
    std::vector<const char*> args;
    Action action;
    std::vector<std::string> paths;
    std::string variant;
    std::string folder;
    std::string complaint;
  };
  const std::string both =
      "--variant and --variants cannot go together: name one variant or one folder";
  const Case cases[] = {
      {{"--variant", "v01.toml"}, Action::Run, {}, "v01.toml", "", ""},
      {{"--variant=v01.toml", "--csv", "a.csv"}, Action::Run, {}, "v01.toml", "", ""},
      {{"--check", "--variant", "v.toml", "a.csv", "b.csv"},
       Action::CheckTable,
       {"a.csv", "b.csv"},
       "v.toml",
       "",
       ""},
      {{"--check", "--variants", "variants", "class"},
       Action::CheckTable,
       {"class"},
       "",
       "variants",
       ""},
      {{"--check", "a.csv", "--variants", "variants", "b.csv"},
       Action::CheckTable,
       {"a.csv", "b.csv"},
       "",
       "variants",
       ""},
      {{"--check", "--summary", "s.csv"},
       Action::Refuse,
       {},
       "",
       "",
       "option '--check' needs a value"},
      {{"--variant"}, Action::Refuse, {}, "", "", "option '--variant' needs a value"},
      {{"--variants", "variants"},
       Action::Refuse,
       {},
       "",
       "",
       "--variants goes with --check; a calculation takes one --variant FILE"},
      {{"--check", "a.csv", "--variant", "v.toml", "--variants", "d"},
       Action::Refuse,
       {},
       "",
       "",
       both},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.complaint, c.complaint);
    if (!c.complaint.empty()) continue;
    EXPECT_EQ(line.checkPaths, c.paths);
    EXPECT_EQ(line.variantPath, c.variant);
    EXPECT_EQ(line.variantsFolder, c.folder);
  }
}

// The name goes into files and onto the terminal: a control character, a
// byte that is no UTF-8, or an empty or overlong name is refused.
TEST(CommandLine, StudentTakesAPrintableName) {
  const std::string refused =
      "--student needs a name of 1 to 100 characters without control characters, such as "
      "--student \"Ivanov I. I., EE-21\"";
  const std::string hundred(100, 'x');
  const std::string cyrillic100 = [] {
    std::string name;
    for (int k = 0; k < 100; ++k) name += "ж";
    return name;
  }();
  struct Case {
    std::string name;
    bool taken;
  };
  const Case cases[] = {
      {"Иванов И. И., ЭЭ-21", true},
      {"=HYPERLINK(\"x\") <b>", true},
      {hundred, true},
      {cyrillic100, true},
      {hundred + "x", false},
      {"", false},
      {"a\x1b[2Jb", false},
      {"a\tb", false},
      {"a\xc2\x9b"
       "b",
       false},  // C1 control in UTF-8
      {"a\xff"
       "b",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine line = parse({"--student", c.name.c_str()});
    EXPECT_EQ(line.action, c.taken ? Action::Run : Action::Refuse);
    EXPECT_EQ(line.student, c.taken ? c.name : "");
    EXPECT_EQ(line.complaint, c.taken ? "" : refused);
  }
}

// The answers go through a real stream, so a write that fails is seen as
// the program sees it.
struct Answer {
  int status;
  std::string out;
  std::string err;
};

std::string contents(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  for (int ch; (ch = std::fgetc(stream)) != EOF;) text += static_cast<char>(ch);
  return text;
}

Answer answer(const CommandLine& line, const char* outPath = nullptr) {
  std::FILE* out = outPath != nullptr ? std::fopen(outPath, "w") : std::tmpfile();
  std::FILE* err = std::tmpfile();
  Answer a{answerCommandLine(line, out, err), outPath != nullptr ? "" : contents(out),
           contents(err)};
  std::fclose(out);
  std::fclose(err);
  return a;
}

TEST(CommandLine, RefusalNamesTheFaultAndPointsToHelp) {
  const Answer a = answer(parse({"--bogus"}));
  EXPECT_EQ(a.status, 2);
  EXPECT_EQ(a.out, "");
  EXPECT_EQ(a.err,
            "magcircuit: unknown option '--bogus'\n"
            "Try 'magcircuit --help' for more information.\n");
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  const Answer help = answer(parse({"--help"}));
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: magcircuit [OPTION]...\n")) << help.out;
  EXPECT_TRUE(help.out.ends_with("\nReport bugs to <" MAGCIRCUIT_BUG_ADDRESS ">.\n")) << help.out;
  for (const char* option : {"--help", "--version", "--beep=MODE"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const Answer version = answer(parse({"-V"}));
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_TRUE(version.out.starts_with("magcircuit 1.4\n")) << version.out;
  EXPECT_NE(version.out.find("MIT licence"), std::string::npos) << version.out;
}

TEST(CommandLine, AFailedWriteOfTheAnswerIsReportedWithStatusOne) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const Answer a = answer(parse({option}), "/dev/full");
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.err,
              "magcircuit: cannot write the output: " + std::string(std::strerror(ENOSPC)) + "\n");
  }
}

// The builds without gettext use the compiled-in catalogue of the system's
// language; every message above has its Russian text there.
TEST(CommandLine, RussianFromTheBuiltInCatalogue) {
  useBuiltInCatalogue("ru_RU.UTF-8");
  const Answer refused = answer(parse({"--bogus"}));
  const Answer help = answer(parse({"--help"}));
  const Answer badBeep = answer(parse({"--beep=loud"}));
  useBuiltInCatalogue("C");
  EXPECT_EQ(refused.err,
            "magcircuit: неизвестный параметр '--bogus'\n"
            "Подробности: 'magcircuit --help'.\n");
  EXPECT_TRUE(help.out.starts_with("Использование: magcircuit [ПАРАМЕТР]...\n")) << help.out;
  EXPECT_TRUE(
      help.out.ends_with("\nОб ошибках сообщайте по адресу <" MAGCIRCUIT_BUG_ADDRESS ">.\n"))
      << help.out;
  EXPECT_NE(badBeep.err.find("недопустимое значение 'loud' для --beep"), std::string::npos)
      << badBeep.err;
  EXPECT_EQ(answer(parse({"--bogus"})).err.substr(0, 36), "magcircuit: unknown option '--bogus'");
}

}  // namespace
}  // namespace magcircuit
