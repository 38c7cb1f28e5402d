// SPDX-License-Identifier: MIT
// Replays the fuzzers' kept inputs through one fuzz target, without the
// fuzzing engine: each file of the folders named on the command line is
// handed to the target once, under the test build's sanitizers. A target
// aborts on the first input that breaks what it checks; no input at all
// is a failure too, so a moved or emptied folder is not taken for a pass.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::uint8_t> contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path folder = argv[i];
    if (!std::filesystem::is_directory(folder)) continue;  // a target with no regressions yet
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const std::vector<std::uint8_t> input = contents(entry.path());
      std::printf("%s\n", entry.path().c_str());
      std::fflush(stdout);  // names the input that aborts
      LLVMFuzzerTestOneInput(input.data(), input.size());
      ++replayed;
    }
  }
  std::printf("%d inputs replayed\n", replayed);
  return replayed > 0 ? 0 : 1;
}
