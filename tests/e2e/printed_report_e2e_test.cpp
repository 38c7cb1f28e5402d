// SPDX-License-Identifier: MIT
// The HTML report (--html) of a session typed in a pseudo-terminal, printed
// to PDF by Chromium and read back with pdftotext's word boxes, as a
// teacher gets it on paper: the charts' text is not smaller than 8 pt, the
// status line's letter-spaced message keeps its word gaps, the error chart
// names its 5 % level. Needs the packages chromium and poppler-utils
// (scripts/install-deps.sh web).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/table_lines.h"
#include "e2e/harness/key_forms.h"
#include "e2e/harness/pipe_run.h"
#include "e2e/harness/scratch_folder.h"
#include "e2e/html_report_reading.h"
#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kPdfToText = "/usr/bin/pdftotext";

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A word of the PDF with its box, in points from the page's top left.
struct Word {
  int page = 0;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
  double height() const { return yMax - yMin; }
};

// pdftotext -bbox: <page ...> elements holding <word xMin=.. yMin=.. xMax=..
// yMax=..>text</word>.
std::vector<Word> wordsOf(const std::string& bbox) {
  std::vector<Word> words;
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  // Page k's words lie between its "<page" and the next one's.
  int page = 0;
  for (std::size_t at = bbox.find("<page"); at != std::string::npos; ++page) {
    const std::size_t next = bbox.find("<page", at + 1);
    const std::string part = bbox.substr(at, next == std::string::npos ? next : next - at);
    for (std::sregex_iterator m(part.begin(), part.end(), word), none; m != none; ++m) {
      words.push_back({page, std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3]),
                       std::stod((*m)[4]), (*m)[5]});
    }
    at = next;
  }
  return words;
}

std::vector<const Word*> named(const std::vector<Word>& words, const std::string& text) {
  std::vector<const Word*> found;
  for (const Word& w : words) {
    if (w.text == text) found.push_back(&w);
  }
  return found;
}

// The converging circuit through row 3, Space in row 4, Enter: its HTML.
::testing::AssertionResult sessionWritesItsReport(const fs::path& html) {
  PtyProgram program(RunOptions().withArgs({"--html", html.string()}));
  if (!program.waitForScreenText(kInputTitle)) return ::testing::AssertionFailure() << "no input";
  program.send(valuesEntered({"800", "3", "500", "2", "0", "4", "200", "1.371", "50", ".600",
                              "-150", "-1.20", "1.015", ".164", "-1.01", ".887", ".113", "-.966"}));
  const bool inRowFour = program.waitUntil([](const TermScreen& s) {
    return s.rowText(tableScreenRow(4), fluxCol(1), fluxCol(1)) == kEntryMarker;
  });
  if (!inRowFour || !program.settle()) {
    return ::testing::AssertionFailure() << "row 4 not reached:\n" << program.dump();
  }
  program.send(keys::Space);
  if (!program.waitForText(25, kCalculationEndedText)) {
    return ::testing::AssertionFailure() << "no end:\n" << program.dump();
  }
  program.send(keys::Enter);
  return endedThroughExitScreen(program);
}

// Chromium's A4 PDF of the page, and its words. Chromium keeps its profile
// in the folder and its other settings in the run's scratch home.
std::vector<Word> printed(const ScratchFolder& folder, const fs::path& html) {
  const fs::path pdf = folder / "report.pdf";
  RunOptions print;
  print.program = kChromium;
  print.args = {"--headless",
                "--no-sandbox",
                "--disable-gpu",
                "--no-pdf-header-footer",
                "--user-data-dir=" + (folder / "profile").string(),
                "--print-to-pdf=" + pdf.string(),
                "file://" + html.string()};
  const PipeRun run = runWithoutTerminal(print, Ms(120000));
  EXPECT_EQ(run.status, ExitStatus::exitedWith(0)) << run.err;
  RunOptions read;
  read.program = kPdfToText;
  read.args = {"-bbox", pdf.string(), (folder / "report.bbox").string()};
  const PipeRun text = runWithoutTerminal(read, Ms(30000));
  EXPECT_EQ(text.status, ExitStatus::exitedWith(0)) << text.err;
  return wordsOf(fileText(folder / "report.bbox"));
}

TEST(PrintedReport, ChartTextIsAtLeastEightPointsAndTheMessageKeepsItsGaps) {
  for (const char* tool : {kChromium, kPdfToText}) {
    ASSERT_EQ(::access(tool, X_OK), 0) << tool << " is missing: scripts/install-deps.sh web";
  }
  ScratchFolder folder;
  const fs::path html = folder / "work.html";
  ASSERT_TRUE(sessionWritesItsReport(html));
  // The iteration table's flux columns give their unit; the screen's head
  // "Ф/1000" would read as the flux over 1000. (The page's hidden copy of
  // the table of values keeps its own column names.)
  const std::string table = between(fileText(html), "<table class=\"iteration\">", "</table>");
  EXPECT_NE(table.find("<th>Ф, мВб</th>"), std::string::npos) << table;
  EXPECT_EQ(table.find("Ф/1000"), std::string::npos) << table;
  const std::vector<Word> words = printed(folder, html);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.back().page, 0) << "the calculation prints on one page";

  // The charts' legends ("ветвь 1") against the statements' "Ветвь 1: ...",
  // which are 10 pt of the same family: the boxes scale with the size.
  const std::vector<const Word*> legend = named(words, "ветвь");
  // The statements' "Ветвь 1:", not the tables' heads "Ветвь 1".
  std::vector<const Word*> body;
  for (std::size_t k = 0; k + 1 < words.size(); ++k) {
    if (words[k].text == "Ветвь" && words[k + 1].text.ends_with(":")) body.push_back(&words[k]);
  }
  ASSERT_EQ(legend.size(), 6u) << "three branches in each of two charts";
  ASSERT_EQ(body.size(), 3u);
  for (const Word* w : legend) {
    EXPECT_GE(10 * w->height() / body[0]->height(), 8.0)
        << "a chart's text of " << w->height() << " pt boxes against " << body[0]->height();
  }
  for (const char* axis : {"таблицы", "Um,", "|δ|,"}) {
    const std::vector<const Word*> found = named(words, axis);
    ASSERT_FALSE(found.empty()) << axis;
    EXPECT_GE(10 * found.back()->height() / body[0]->height(), 8.0) << axis;
  }
  EXPECT_FALSE(named(words, "окончания)").empty()) << "the 5 % level's name";

  // "Р А С Ч Е Т   О К О Н Ч Е Н": one blank between the letters, three
  // between the words, in a monospace font: the gap before "О" is three
  // times a letter's.
  const std::vector<std::string> ended = {"Р", "А", "С", "Ч", "Е", "Т", "О", "К"};
  auto first = std::search(words.begin(), words.end(), ended.begin(), ended.end(),
                           [](const Word& w, const std::string& t) { return w.text == t; });
  ASSERT_NE(first, words.end()) << "the end message is not in the PDF";
  const auto gap = [&](int k) { return first[k + 1].xMin - first[k].xMax; };
  const double letterGap = gap(0);
  EXPECT_GT(letterGap, 0);
  EXPECT_NEAR(gap(5) / letterGap, 3.0, 0.3) << "the word gap " << gap(5) << " of " << letterGap;
}

}  // namespace
}  // namespace magcircuit::e2e
