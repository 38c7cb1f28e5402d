// SPDX-License-Identifier: MIT
// magcircuit --check on a long table of values, against Python's csv
// module reading the same file: wall time (best of a few runs) and peak
// resident memory of each, at 50,000 and at 200,000 rows, so the cost per
// row and the memory can be seen to stay flat. The table is made of a
// table the program wrote (25,000 calculations of 8 rows at 200,000 rows),
// every row of which the checker recomputes.
// Goals: 200,000 rows in at most 1.5 times Python's time, at most 20 MB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
  double seconds = 0;
  double megabytes = 0;  // peak resident set size
};

// Runs the command with its output thrown away; the fastest of `tries`
// runs and the largest peak memory.
Run measure(const std::vector<std::string>& command, int tries) {
  Run best{1e9, 0};
  for (int t = 0; t < tries; ++t) {
    std::fflush(stdout);  // else the child's freopen prints it again
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
      std::vector<char*> argv;
      for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      if (!std::freopen("/dev/null", "w", stdout)) ::_exit(127);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) throw std::runtime_error("wait4");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // --check answers 1 for a table with a calculation that does not follow.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
      throw std::runtime_error("the command failed: " + command[0]);
    }
    best.seconds = std::min(best.seconds, seconds);
    best.megabytes = std::max(best.megabytes, static_cast<double>(usage.ru_maxrss) / 1024.0);
  }
  return best;
}

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's table repeated with the calculation numbered on, to `rows`
// rows.
void writeTable(const fs::path& file, const std::string& table, std::size_t rows) {
  const std::size_t headerEnd = table.find("\r\n") + 2;
  std::vector<std::string> lines;
  for (std::size_t at = headerEnd; at < table.size();) {
    const std::size_t end = table.find("\r\n", at);
    const std::string line = table.substr(at, end - at);
    lines.push_back(line.substr(line.find(',')));  // all but the calculation's number
    at = end + 2;
  }
  std::ofstream out(file, std::ios::binary);
  out << table.substr(0, headerEnd);
  for (std::size_t written = 0, calculation = 1; written < rows; ++calculation) {
    for (std::size_t k = 0; k < lines.size() && written < rows; ++k, ++written) {
      out << calculation << lines[k] << "\r\n";
    }
  }
}

}  // namespace

int main() {
  const std::string table = fileText(MAGCIRCUIT_TABLE);
  if (table.empty()) throw std::runtime_error("no table at " MAGCIRCUIT_TABLE);
  char folderName[] = "/tmp/magcircuit-bench-check-XXXXXX";
  if (::mkdtemp(folderName) == nullptr) throw std::runtime_error("mkdtemp");
  const fs::path folder = folderName;
  // Debian's Python (the bench group's python3), not a wrapper on the PATH
  // that would add its own start-up.
  const char* python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string reader =
      "import csv, sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
      "    for row in csv.reader(f): pass\n";
  std::printf("magcircuit --check against Python's csv reading of the same file (best of 5):\n");
  double ratioAtGoal = 0;
  double memoryAtGoal = 0;
  for (std::size_t rows : {50'000u, 200'000u}) {
    const fs::path file = folder / ("rows-" + std::to_string(rows) + ".csv");
    writeTable(file, table, rows);
    const Run ours = measure({MAGCIRCUIT_BINARY, "--check", file.string()}, 5);
    const Run theirs = measure({python, "-c", reader, file.string()}, 5);
    const double ratio = ours.seconds / theirs.seconds;
    std::printf(
        "  %6zu rows (%5.1f MB): --check %6.3f s (%5.2f us a row), %5.1f MB peak; Python's csv "
        "%6.3f s, %5.1f MB; ratio %.2f\n",
        rows, static_cast<double>(fs::file_size(file)) / 1e6, ours.seconds,
        ours.seconds / static_cast<double>(rows) * 1e6, ours.megabytes, theirs.seconds,
        theirs.megabytes, ratio);
    ratioAtGoal = ratio;
    memoryAtGoal = ours.megabytes;
  }
  std::printf(
      "  goal at 200,000 rows: time at most 1.5 x Python's (%.2f: %s), at most 20 MB peak "
      "(%.1f MB: %s)\n",
      ratioAtGoal, ratioAtGoal <= 1.5 ? "met" : "NOT MET", memoryAtGoal,
      memoryAtGoal <= 20 ? "met" : "NOT MET");
  fs::remove_all(folder);
  return 0;
}
