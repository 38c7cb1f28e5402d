/*
 * Chooses the message catalogue folder from where the executable lies: a locale folder beside it
 * if that holds the Russian catalogue, otherwise share/locale one level up, so /usr/bin gives
 * /usr/share/locale. If the executable cannot be located, the compiled-in path is used.
 */
#include "app/locale_dir.h"

#ifdef __linux__
#include <unistd.h>
#endif

#include <array>
#include <filesystem>
#include <system_error>

#include "app/messages.h"

namespace magcircuit {
namespace {

std::filesystem::path programFolder() {
#ifdef __linux__
  std::array<char, 4096> buffer{};
  // readlink writes no terminating zero, so the returned length bounds the string.
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(length)))
      .parent_path();
#else
  return {};
#endif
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
