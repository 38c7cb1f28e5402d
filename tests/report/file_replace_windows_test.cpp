// SPDX-License-Identifier: MIT
// Writing a file whole the Windows way, in a scratch folder: the temporary
// file beside the target is one of the program's own, never a file of the
// user's that happens to have the name.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "report/file_replace.h"

namespace magcircuit {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WindowsFileReplace, AFileNamedLikeTheTemporaryOneIsLeftAlone) {
  const fs::path folder = fs::temp_directory_path() / "magcircuit-replace-test";
  fs::remove_all(folder);
  ASSERT_TRUE(fs::create_directory(folder));
  std::ofstream(folder / "work.txt.new", std::ios::binary) << "the user's own file";
  const std::string target = (folder / "work.txt").string();
  EXPECT_EQ(replaceFile(target, "first\n"), std::nullopt);
  EXPECT_EQ(replaceFile(target, "second\n"), std::nullopt);
  EXPECT_EQ(contentsOf(folder / "work.txt"), "second\n");
  EXPECT_EQ(contentsOf(folder / "work.txt.new"), "the user's own file");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 2);  // no temporary file stays behind
  fs::remove_all(folder);
}

}  // namespace
}  // namespace magcircuit
#endif
