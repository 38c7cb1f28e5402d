// SPDX-License-Identifier: MIT
#include "messages/locale_dir.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "messages/messages.h"

namespace magcircuit {
namespace {

std::filesystem::path programFolder() {
#ifdef __linux__
  char path[PATH_MAX];
  if (::realpath("/proc/self/exe", path) != nullptr) {
    return std::filesystem::path(path).parent_path();
  }
#endif
  return {};
}

}  // namespace

std::string localeDirBesideProgram() {
  const std::filesystem::path folder = programFolder();
  if (folder.empty()) return MAGCIRCUIT_LOCALEDIR;
  const std::filesystem::path inBuild = folder / "locale";
  std::error_code error;
  const std::filesystem::path catalogue =
      inBuild / "ru" / "LC_MESSAGES" / (std::string(kMessageDomain) + ".mo");
  if (std::filesystem::exists(catalogue, error)) return inBuild.string();
  return (folder.parent_path() / "share" / "locale").string();
}

}  // namespace magcircuit
