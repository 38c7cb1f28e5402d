// SPDX-License-Identifier: MIT
// The report files keep the parts of calculations that can no longer
// change: after every change of a whole run (rows, ends, restarts from the
// final prompt and from the middle of a calculation, the end of the
// program) each file holds exactly what its layout makes of the whole log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "report/html_report.h"
#include "report/report_files.h"
#include "report/report_format.h"
#include "support/program_script.h"

namespace magcircuit {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::Script;

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("magcircuit-pieces-" + std::to_string(random()));
    fs::create_directory(path_);
  }
  ~ScratchFolder() { fs::remove_all(path_); }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

struct Written {
  const char* name;
  const ReportLayout& layout;
  std::string (*whole)(const RunLog&);
};

TEST(ReportPieces, EveryWriteHoldsTheWholeLogInEveryLayout) {
  const ScratchFolder folder;
  const Written written[] = {{"work.txt", reportLayout(), reportText},
                             {"rows.csv", csvLayout(), csvText},
                             {"work.html", htmlLayout(), htmlText}};
  ReportFiles files;
  for (const Written& w : written) files.add((folder / w.name).string(), w.layout);
  ASSERT_EQ(files.create(RunLog{}), std::nullopt);
  Script script;
  script.circuitThroughRow(3).text(" ").repeat();  // ended by Space, then a restart
  script.circuitThroughRow(2).repeat();            // abandoned in its third row
  script.circuitThroughRow(4).text(" ").repeat();
  script.circuitThroughRow(1);  // still running when the program ends
  ProgramRun run{script};
  int changes = 0;
  int calculationsSeen = 0;
  run.p.log.changed = [&](const RunLog& log) {
    ++changes;
    calculationsSeen = static_cast<int>(log.calculations.size());
    files.write(log);
    files.finish();
    for (const Written& w : written) {
      ASSERT_EQ(contentsOf(folder / w.name), w.whole(log)) << w.name << " after change " << changes;
    }
  };
  run.toTheEnd();
  EXPECT_EQ(calculationsSeen, 4);
  EXPECT_GE(changes, 4 + 3 + 2 + 4 + 1) << "every row and every end";
  EXPECT_TRUE(files.failures().empty());
}

}  // namespace
}  // namespace magcircuit
