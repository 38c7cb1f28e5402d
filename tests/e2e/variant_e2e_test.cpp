// SPDX-License-Identifier: MIT
// Work held against a variant, with the built program: a student types the
// variant's inputs and reads every flux off its curves at the voltage the
// screen shows, typed as the five-character field takes it; the record
// printed at the end and the report files say the answer is right and no
// reading is off, or name the reading misread. A variant file that is no
// variant is refused before the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "circuit/reading_simulation.h"
#include "circuit/table_lines.h"
#include "e2e/harness/scratch_folder.h"
#include "e2e/program_screens.h"
#include "entry/field_fit.h"
#include "report/variant_file.h"

namespace magcircuit::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kVariants = fs::path(MAGCIRCUIT_SOURCE_DIR) / "examples" / "variants";

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The example variants are the reader's own tests' business: here they read.
Variant variantIn(const fs::path& path) {
  return std::get<Variant>(readVariant(fileText(path)));
}

// A value as the student types it: the nearest the field can hold.
std::string typed(double value) {
  const std::optional<float> nearest = nearestFieldValue(value);
  const std::optional<std::string> text = nearest ? exactFieldText(*nearest) : std::nullopt;
  EXPECT_TRUE(text) << value;
  return text.value_or("0");
}

std::string cellText(const TermScreen& screen, int row, int first, int last) {
  std::string text = screen.rowText(row, first, last);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// The record printed once the screen is left, line by line.
std::vector<std::string> printedRecord(const PtyProgram& program) {
  constexpr std::string_view kLeave = "\x1b[?1049l";
  const std::string& raw = program.rawOutput();
  const std::size_t left = raw.rfind(kLeave);
  if (left == std::string::npos) return {};
  TermScreen tall(80, 120);
  tall.feed(std::string_view(raw).substr(left + kLeave.size()));
  std::vector<std::string> lines;
  for (int row = 1; row <= tall.rows(); ++row) {
    std::string line = tall.rowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// A student's whole calculation of a variant: every flux read off the
// curve at the Um the screen shows, but the reading of branch `misreadBranch`
// in table row 2 multiplied by `misreadShare` (every reading, with branch 0:
// fluxes invented near the curve). Space ends it in the row
// after the first whose errors are all below 5 %.
class VariantSession {
 public:
  VariantSession(const Variant& variant, const std::vector<std::string>& args)
      : variant_(variant), program(RunOptions().withArgs(args)) {}

  ::testing::AssertionResult work(int misreadBranch = 0, double misreadShare = 1) {
    if (!program.waitForScreenText(kInputTitle)) return failure("no input phase");
    std::string keys;
    for (const BranchCircuit& branch : variant_.branches) {
      keys += typed(branch.mmf) + "\r" + typed(branch.gap / 100000) + "\r";
    }
    const std::array<float, 3> guess = firstGuess(variant_.branches);
    for (std::size_t k = 0; k < 3; ++k) {
      const double flux = variant_.branches[k].steel.flux(guess[k]);
      keys +=
          typed(guess[k]) + "\r" + typed(misreadBranch == 0 ? flux * misreadShare : flux) + "\r";
    }
    program.send(keys);
    // Each branch's Um shows as its flux is asked for.
    for (int n = 2; n <= kTableRows; ++n) {
      for (int i = 1; i <= 3; ++i) {
        if (!waitsForFlux(n, i)) return failure("the flux is not asked for");
        const TermScreen& screen = program.screen();
        if (i == 1 && n > 2 && errorsBelowFivePercent(screen, n - 1)) {
          program.send(" ");
          if (!program.waitForText(25, kCalculationEndedText)) {
            return failure("not ended by Space");
          }
          program.send(keys::Enter);
          return endedThroughExitScreen(program);
        }
        const std::string um =
            cellText(screen, tableScreenRow(n), voltageCol(i) - 1, voltageCol(i) + 5);
        char* end = nullptr;
        const double voltage = std::strtod(um.c_str(), &end);
        if (end == um.c_str()) return failure("no Um in the cell: '" + um + "'");
        double flux = variant_.branches[static_cast<std::size_t>(i - 1)].steel.flux(voltage);
        if ((n == 2 && i == misreadBranch) || misreadBranch == 0) flux *= misreadShare;
        const std::string reading = typed(flux);
        if (n == 2 && i == misreadBranch) misreadText = reading;
        program.send(reading + "\r");
      }
    }
    return failure("no row's errors came below 5 %");
  }

  std::string misreadText;
  const Variant variant_;
  PtyProgram program;

 private:
  bool waitsForFlux(int n, int i) {
    return program.waitUntil([n, i](const TermScreen& s) {
      return s.cellAt(tableScreenRow(n), fluxCol(i)).ch == kEntryMarker;
    }) && program.settle();
  }

  static bool errorsBelowFivePercent(const TermScreen& screen, int n) {
    for (int i = 1; i <= 3; ++i) {
      const std::string cell = cellText(screen, tableScreenRow(n), errorCol(i), errorCol(i) + 4);
      if (cell.empty() || cell.find('>') != std::string::npos) return false;
      if (std::fabs(std::strtod(cell.c_str(), nullptr)) >= 5) return false;
    }
    return true;
  }

  ::testing::AssertionResult failure(const std::string& what) const {
    return ::testing::AssertionFailure() << what << ":\n" << program.dump();
  }
};

bool holdsLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::optional<std::string> lineStarting(const std::vector<std::string>& lines,
                                        const std::string& start) {
  for (const std::string& line : lines) {
    if (line.starts_with(start)) return line;
  }
  return std::nullopt;
}

TEST(VariantE2e, ReadingsOffTheCurveGiveTheRightAnswerInTheRecordAndTheFiles) {
  ScratchFolder scratch;
  const fs::path file = kVariants / "v01.toml";
  const Variant variant = variantIn(file);
  VariantSession session(
      variant, {"--variant", file.string(), "--csv", (scratch / "rows.csv").string(), "--html",
                (scratch / "work.html").string(), "--report", (scratch / "work.txt").string()});
  ASSERT_TRUE(session.work());
  const std::vector<std::string> record = printedRecord(session.program);
  EXPECT_TRUE(holdsLine(record, "По варианту v01: " + variant.title))
      << session.program.rawOutput();
  EXPECT_TRUE(holdsLine(record, "Исходные данные - как в варианте"));
  EXPECT_TRUE(holdsLine(record, "Все потоки прочитаны по характеристикам верно"));
  EXPECT_TRUE(lineStarting(record, "Ответ верен (")) << session.program.rawOutput();
  EXPECT_FALSE(lineStarting(record, "строка "));
  const std::string csv = fileText(scratch / "rows.csv");
  EXPECT_NE(csv.find("\r\nвариант,v01\r\n"), std::string::npos) << csv;
  const std::string report = fileText(scratch / "work.txt");
  EXPECT_NE(report.find("Вариант: v01\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\nОтвет верен ("), std::string::npos) << report;
  const std::string html = fileText(scratch / "work.html");
  EXPECT_NE(html.find("<ul class=\"variant\"><li>Исходные данные - как в варианте</li>"),
            std::string::npos);
  EXPECT_NE(html.find("<li>Ответ верен ("), std::string::npos);
}

// A reading 5 % off the curve is named with its row, branch and share; one
// 1 % off is within the variant's 2 %. Branch 1's Um in row 2 is shown to
// three digits or more, so the share read at it is the share the program
// finds at the Um it holds.
TEST(VariantE2e, AReadingFivePercentOffIsNamedAndOnePercentOffIsNot) {
  const fs::path file = kVariants / "v01.toml";
  const Variant variant = variantIn(file);
  for (const double share : {1.05, 1.01}) {
    SCOPED_TRACE(share);
    VariantSession session(variant, {"--variant", file.string()});
    ASSERT_TRUE(session.work(1, share));
    const std::vector<std::string> record = printedRecord(session.program);
    const std::optional<std::string> named = lineStarting(record, "строка 2, ветвь 1: Ф = ");
    if (share < 1.02) {
      EXPECT_FALSE(named) << *named;
      EXPECT_TRUE(holdsLine(record, "Все потоки прочитаны по характеристикам верно"));
      continue;
    }
    ASSERT_TRUE(named) << session.program.rawOutput();
    const std::size_t flux = named->find("Ф = ") + std::string_view("Ф = ").size();
    EXPECT_EQ(std::strtof(named->c_str() + flux, nullptr), std::stof(session.misreadText))
        << *named;
    const std::size_t open = named->rfind("(+");
    ASSERT_NE(open, std::string::npos) << *named;
    EXPECT_NEAR(std::strtod(named->c_str() + open + 2, nullptr), 5, 0.3) << *named;
    EXPECT_FALSE(holdsLine(record, "Все потоки прочитаны по характеристикам верно"));
  }
}

PipeRun checkRun(const std::vector<std::string>& args) {
  RunOptions options = RunOptions().withEnv("LC_ALL", "C.UTF-8");
  options.args = args;
  return runWithoutTerminal(options);
}

// A class folder of tables left by students of three variants: an honest
// one, one with a reading misread, one with fluxes invented near the curve
// (15 % under it), and one made without a variant; --check --variants finds
// each file's variant by its id and classifies it.
TEST(VariantE2e, CheckAgainstAFolderOfVariantsClassifiesEachFile) {
  ScratchFolder scratch;
  const fs::path folder = scratch / "class";
  fs::create_directory(folder);
  struct Student {
    const char* file;
    const char* variant;
    bool withVariant;
    int misreadBranch;
    double share;
  };
  const Student students[] = {
      {"a-honest.csv", "v01.toml", true, 1, 1},
      {"b-misread.csv", "v02.toml", true, 1, 1.05},
      {"c-invented.csv", "v03.toml", true, 0, 0.85},
      {"d-nameless.csv", "v04.toml", false, 1, 1},
  };
  for (const Student& s : students) {
    SCOPED_TRACE(s.file);
    const fs::path file = kVariants / s.variant;
    std::vector<std::string> args = {"--csv", (folder / s.file).string()};
    if (s.withVariant) args.insert(args.end(), {"--variant", file.string()});
    VariantSession session(variantIn(file), args);
    ASSERT_TRUE(session.work(s.misreadBranch, s.share));
  }
  const fs::path summary = scratch / "summary.csv";
  const PipeRun run = checkRun({"--check", "--variants", kVariants.string(), folder.string(),
                                "--summary", summary.string()});
  EXPECT_EQ(run.status, ExitStatus::exitedWith(1)) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  const std::string says[] = {
      "; consistent; variant v01: inputs the variant's, readings off the curve: 0, answer right",
      "; consistent; variant v02: inputs the variant's, readings off the curve: 1, answer ",
      "; consistent; variant v03: inputs the variant's, readings off the curve: ",
      "; consistent; no variant: the file names none",
  };
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NE(lines[k].find((folder / students[k].file).string() + "'"), std::string::npos)
        << lines[k];
    EXPECT_NE(lines[k].find(says[k]), std::string::npos) << lines[k];
  }
  EXPECT_TRUE(lines[2].ends_with(", answer wrong")) << lines[2];
  EXPECT_EQ(lines[2].find("readings off the curve: 0,"), std::string::npos) << lines[2];
  EXPECT_TRUE(
      lines[4].ends_with(", inputs of the variant: 3, with readings off the curve: 2, "
                         "answer right: 2"))
      << lines[4];
  const std::string table = fileText(summary);
  EXPECT_NE(table.find(";вариант;исходные данные из варианта;потоков не по кривой;ответ верен;"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find(";v01;да;0;да;да;\r\n"), std::string::npos) << table;
  EXPECT_NE(table.find(";v03;да;"), std::string::npos) << table;
  EXPECT_NE(table.find(";нет;да;\r\n"), std::string::npos) << table;  // v03's answer

  // The honest table alone against its one variant passes.
  const PipeRun honest = checkRun({"--check", "--variant", (kVariants / "v01.toml").string(),
                                   (folder / "a-honest.csv").string()});
  EXPECT_EQ(honest.status, ExitStatus::exitedWith(0)) << honest.out << honest.err;
  // A folder without variants is refused before any file is checked.
  const PipeRun none = checkRun({"--check", "--variants", folder.string(), folder.string()});
  EXPECT_EQ(none.status, ExitStatus::exitedWith(2));
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("holds no variant files (*.toml)"), std::string::npos) << none.err;
}

// Refused before the screen, with the file's name escaped, its line and
// the reason; nothing is drawn.
TEST(VariantE2e, AFileThatIsNoVariantIsRefusedBeforeTheScreen) {
  ScratchFolder scratch;
  fs::create_directory(scratch / "folder.toml");
  const fs::path fifo = scratch / "pipe.toml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string text;
    std::string said;
  };
  const Case cases[] = {
      {"nobranch.toml", "id = \"v9\"\ntitle = \"x\"\n",
       "is not a variant file: the key \"branch\" is missing"},
      {"bad\x1b]0;x\a.toml", "id = \"v9\"\ntitle = \"x\"\ntolerance_percent = \"two\"\n",
       "is not a variant file: line 3: \"tolerance_percent\" is not a number"},
      {"big.toml", std::string(kLargestVariantFile + 1, '#'),
       "is not a variant file: the file is larger than 64 KiB, too large for a variant"},
      {"folder.toml", "", ": not a regular file"},
      {"pipe.toml", "", ": not a regular file"},
      {"missing.toml", "", ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = scratch / c.name;
    if (!c.text.empty()) std::ofstream(path, std::ios::binary) << c.text;
    PtyProgram program(RunOptions()
                           .withArgs({"--variant", path.string()})
                           .withEnv("LC_ALL", "C.UTF-8")
                           .withStderrCaptured());
    EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(2));
    std::string shown = path.string();
    for (std::size_t at = shown.find('\x1b'); at != std::string::npos; at = shown.find('\x1b'))
      shown.replace(at, 1, "\\x1b");
    for (std::size_t at = shown.find('\a'); at != std::string::npos; at = shown.find('\a'))
      shown.replace(at, 1, "\\x07");
    const std::string& err = program.stderrText();
    EXPECT_NE(err.find("'" + shown + "'" + (c.said.front() == ':' ? "" : " ") + c.said),
              std::string::npos)
        << err;
    EXPECT_EQ(program.rawOutput().find("\x1b[?1049h"), std::string::npos);
  }
}

}  // namespace
}  // namespace magcircuit::e2e
