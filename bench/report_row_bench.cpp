// SPDX-License-Identifier: MIT
// What the report files cost the key that completes a table row, over a
// session of 100 calculations: the program's logic runs over the cell model
// with a scripted keyboard, and every change of the run log goes to the
// three report files (--report, --csv, --html) in a scratch folder, as in
// the terminal. The time of a key is from its arrival to the program's next
// wait for one; the files' writer thread runs beside it, as it does there.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/main_sequence.h"
#include "core/unwind.h"
#include "report/html_report.h"
#include "report/report_files.h"
#include "report/report_format.h"
#include "screen/terminal.h"

using namespace magcircuit;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCalculations = 100;
constexpr int kPasses = 5;
constexpr double kGoalMs = 2.0;

struct ScriptEnd {};

// The keys of the session, and which of them complete a table row.
struct Script {
  std::vector<Key> keys;
  std::vector<std::size_t> rowKeys;  // kCalculations x 3, calculation by calculation
};

void type(Script& s, std::initializer_list<const char*> values, bool completesRow = false) {
  for (const char* value : values) {
    for (const char* c = value; *c != 0; ++c) s.keys.push_back(Key::ordinary(*c));
    s.keys.push_back(Key::ordinary('\r'));
  }
  if (completesRow) s.rowKeys.push_back(s.keys.size() - 1);
}

// Each calculation: the input table, three rows of a converging circuit,
// Space, then F10 and "Повторить ввод" at the final prompt.
Script session() {
  Script s;
  for (int n = 0; n < kCalculations; ++n) {
    type(s, {"800", "3", "500", "2", "0", "4"});
    type(s, {"200", "1.371", "50", ".600", "-150", "-1.20"}, true);
    type(s, {"1.015", ".164", "-1.01"}, true);
    type(s, {".887", ".113", "-.966"}, true);
    s.keys.push_back(Key::ordinary(' '));
    s.keys.push_back(Key::extended(static_cast<unsigned char>(scan::kF1 + 9), 10));
    s.keys.push_back(Key::extended(static_cast<unsigned char>(scan::kDown)));
    s.keys.push_back(Key::ordinary('\r'));
  }
  return s;
}

// One key per wait; the time from each key's arrival to the next wait.
class TimingTerminal final : public Terminal {
 public:
  explicit TimingTerminal(const std::vector<Key>& script)
      : script_(script), spent_(script.size()) {}

  void present(const Screen&) override {}
  void takeKeys(std::vector<Key>& out) override {
    if (arrived_) out.push_back(*arrived_);
    arrived_.reset();
  }
  void waitForInput() override {
    const Clock::time_point now = Clock::now();
    if (next_ > 0) spent_[next_ - 1] = std::chrono::duration<double, std::milli>(now - since_);
    if (next_ == script_.size()) throw ScriptEnd{};
    arrived_ = script_[next_++];
    since_ = Clock::now();
  }
  void beep() override {}
  void pause(std::chrono::milliseconds) override {}

  // The time of each key of the script.
  double spentOn(std::size_t key) const { return spent_[key].count(); }

 private:
  const std::vector<Key>& script_;
  std::vector<std::chrono::duration<double, std::milli>> spent_;
  std::size_t next_ = 0;
  std::optional<Key> arrived_;
  Clock::time_point since_;
};

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (fs::temp_directory_path() / "magcircuit-bench-XXXXXX").string();
    if (::mkdtemp(name.data()) != nullptr) path_ = name;
  }
  ~ScratchFolder() {
    if (!path_.empty()) fs::remove_all(path_);
  }
  bool made() const { return !path_.empty(); }
  std::string operator/(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// Milliseconds of each row-completing key, calculation by calculation, the
// best of the passes.
std::vector<double> rowKeyTimes(const Script& script, bool withFiles, const ScratchFolder& folder) {
  std::vector<double> best(script.rowKeys.size(), 1e9);
  for (int pass = 0; pass < kPasses; ++pass) {
    TimingTerminal terminal(script.keys);
    ReportFiles files;
    if (withFiles) {
      files.add(folder / "work.txt", reportLayout());
      files.add(folder / "rows.csv", csvLayout());
      files.add(folder / "work.html", htmlLayout());
      if (files.create(RunLog{})) return {};
    }
    {
      Program program(terminal);
      if (withFiles) program.log.changed = [&files](const RunLog& log) { files.write(log); };
      try {
        runProgram(program);
      } catch (const ScriptEnd&) {
      }
      files.finish();
      if (!files.failures().empty()) return {};
    }
    for (std::size_t k = 0; k < script.rowKeys.size(); ++k) {
      best[k] = std::min(best[k], terminal.spentOn(script.rowKeys[k]));
    }
  }
  return best;
}

// The slowest row-completing key of calculations first..last (from 1).
double worstOf(const std::vector<double>& times, int first, int last) {
  double worst = 0;
  for (int n = first; n <= last; ++n) {
    for (int row = 0; row < 3; ++row) worst = std::max(worst, times[(n - 1) * 3 + row]);
  }
  return worst;
}

double medianOf(const std::vector<double>& times, int first, int last) {
  std::vector<double> chosen(times.begin() + (first - 1) * 3, times.begin() + last * 3);
  std::sort(chosen.begin(), chosen.end());
  return chosen[chosen.size() / 2];
}

// The three files rebuilt whole for the log of the session's end, as each
// row did before the finished calculations were kept.
double wholeRebuildMs(const Script& script) {
  TimingTerminal terminal(script.keys);
  Program program(terminal);
  try {
    runProgram(program);
  } catch (const ScriptEnd&) {
  }
  const Clock::time_point start = Clock::now();
  const std::size_t size =
      reportText(program.log).size() + csvText(program.log).size() + htmlText(program.log).size();
  const std::chrono::duration<double, std::milli> spent = Clock::now() - start;
  std::printf("  (the three files at the end: %zu bytes)\n", size);
  return spent.count();
}

}  // namespace

int main() {
  const Script script = session();
  const ScratchFolder folder;
  if (!folder.made()) {
    std::perror("magcircuit-bench: scratch folder");
    return 1;
  }
  const std::vector<double> bare = rowKeyTimes(script, false, folder);
  const std::vector<double> timed = rowKeyTimes(script, true, folder);
  if (timed.empty()) {
    std::fprintf(stderr, "the report files could not be written in the scratch folder\n");
    return 1;
  }
  std::printf("Row-completing key, %d calculations, best of %d passes (ms)\n", kCalculations,
              kPasses);
  std::printf("%-36s %10s %10s\n", "", "no files", "3 files");
  std::printf("%-36s %10.3f %10.3f\n", "median, calculations 1-20", medianOf(bare, 1, 20),
              medianOf(timed, 1, 20));
  std::printf("%-36s %10.3f %10.3f\n", "median, calculations 81-100", medianOf(bare, 81, 100),
              medianOf(timed, 81, 100));
  std::printf("%-36s %10.3f %10.3f\n", "slowest, calculations 1-20", worstOf(bare, 1, 20),
              worstOf(timed, 1, 20));
  std::printf("%-36s %10.3f %10.3f\n", "slowest, calculations 81-100", worstOf(bare, 81, 100),
              worstOf(timed, 81, 100));
  const double atHundred = worstOf(timed, kCalculations, kCalculations);
  std::printf("%-36s %10.3f %10.3f\n", "slowest at calculation 100",
              worstOf(bare, kCalculations, kCalculations), atHundred);
  const double growth = medianOf(timed, 81, 100) / medianOf(timed, 1, 20);
  std::printf("growth (median 81-100 / median 1-20, 3 files): %.2f\n", growth);
  std::printf("the three files rebuilt whole at calculation 100: %.3f ms\n",
              wholeRebuildMs(script));
  const bool met = atHundred <= kGoalMs && growth <= 1.5;
  std::printf("goal: at most %.1f ms at calculation 100, flat (growth at most 1.5): %s\n", kGoalMs,
              met ? "met" : "NOT MET");
  return met ? 0 : 1;
}
