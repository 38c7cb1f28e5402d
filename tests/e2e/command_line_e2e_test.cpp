// SPDX-License-Identifier: MIT
// The command line of the built program, answered without a terminal, in
// English and in Russian as the locale asks.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace magcircuit::e2e {
namespace {

RunOptions inLocale(const std::string& locale) {
  return RunOptions()
      .withEnv("LOCPATH", MAGCIRCUIT_TEST_LOCPATH)
      .withEnv("LC_ALL", locale)
      .withEnv("LANG", locale);
}

TEST(CommandLineE2E, AnUnknownOptionIsNamedInTheLocalesLanguage) {
  struct Case {
    std::string locale;
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {"C.UTF-8",
       {"--bogus"},
       "magcircuit: unknown option '--bogus'\nTry 'magcircuit --help' for more information.\n"},
      {"ru_RU.UTF-8",
       {"--bogus"},
       "magcircuit: неизвестный параметр '--bogus'\nПодробности: 'magcircuit --help'.\n"},
      {"ru_RU.UTF-8",
       {"--beep=loud"},
       "magcircuit: недопустимое значение 'loud' для --beep (tone, bell или off)\n"
       "Подробности: 'magcircuit --help'.\n"},
      {"C.UTF-8",
       {"-x"},
       "magcircuit: unknown option '-x'\nTry 'magcircuit --help' for more information.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale + " " + c.args.front());
    const PipeRun run = runWithoutTerminal(inLocale(c.locale).withArgs(c.args));
    EXPECT_EQ(run.status, ExitStatus::exitedWith(2));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(CommandLineE2E, HelpAndVersionInEitherLanguage) {
  struct Case {
    std::string locale;
    std::string option;
    std::string start;
  };
  const Case cases[] = {
      {"C.UTF-8", "--help", "Usage: magcircuit [OPTION]...\n"},
      {"ru_RU.UTF-8", "-h", "Использование: magcircuit [ПАРАМЕТР]...\n"},
      {"C.UTF-8", "-V", "magcircuit 1.4\nCopyright (c) 2026 the magcircuit developers.\nMIT"},
      {"ru_RU.UTF-8", "--version", "magcircuit 1.4\nCopyright (c) 2026 разработчики magcircuit.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale + " " + c.option);
    const PipeRun run = runWithoutTerminal(inLocale(c.locale).withArgs({c.option}));
    EXPECT_EQ(run.status, ExitStatus::exitedWith(0));
    EXPECT_EQ(run.out.substr(0, c.start.size()), c.start) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

// A shell sends the answer to /dev/full, where every write fails.
TEST(CommandLineE2E, AnAnswerThatCannotBeWrittenEndsWithStatusOne) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    RunOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", "exec \"$0\" \"$1\" >/dev/full", MAGCIRCUIT_BINARY, option};
    const PipeRun run = runWithoutTerminal(options);
    EXPECT_EQ(run.status, ExitStatus::exitedWith(1));
    EXPECT_EQ(run.err, "magcircuit: cannot write the output: No space left on device\n");
  }
}

// --check on files that are no table of values: status 2 and the reason,
// in the locale's language, without a terminal.
TEST(CommandLineE2E, CheckTellsAFileThatIsNoTableOfValues) {
  char folderName[] = "/tmp/magcircuit-check-XXXXXX";
  ASSERT_NE(::mkdtemp(folderName), nullptr);
  const std::string folder = folderName;
  const std::string notATable = folder + "/notes.csv";
  std::ofstream(notATable) << "a,b\n";
  std::filesystem::create_directory(folder + "/empty");
  struct Case {
    std::string locale;
    std::string file;
    std::string err;
  };
  const Case cases[] = {
      {"C.UTF-8", notATable,
       "magcircuit: '" + notATable +
           "' is not a table of values written by magcircuit: line 1 is not the header of the "
           "table\n"},
      {"ru_RU.UTF-8", notATable,
       "magcircuit: '" + notATable +
           "' - не таблица значений, записанная magcircuit: строка 1 - не заголовок таблицы\n"},
      {"C.UTF-8", folder + "/none.csv",
       "magcircuit: cannot read '" + folder + "/none.csv': No such file or directory\n"},
      // A folder without a table or a report in it.
      {"C.UTF-8", folder + "/empty",
       "magcircuit: cannot read '" + folder + "/empty': not a regular file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale + " " + c.file);
    const PipeRun run = runWithoutTerminal(inLocale(c.locale).withArgs({"--check", c.file}));
    EXPECT_EQ(run.status, ExitStatus::exitedWith(2));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace magcircuit::e2e
