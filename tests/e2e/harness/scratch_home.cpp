// SPDX-License-Identifier: MIT
#include "e2e/harness/scratch_home.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace magcircuit::e2e {
namespace {

// Makes one temporary folder and maps HOME and the XDG variables to paths inside it. The first
// call of scratchHomeEnvironment builds the single object; later calls return a reference to the
// same map, valid until static destruction removes the folder.
class ScratchHome {
 public:
  ScratchHome() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp then replaces the X's inside name itself, so the
    // paths below must be built after it.
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/magcircuit-e2e-home.XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) {
      throw std::runtime_error("cannot make a scratch home folder in " + name);
    }
    root_ = name;
    env_ = {{"HOME", name},
            {"XDG_CONFIG_HOME", name + "/.config"},
            {"XDG_CACHE_HOME", name + "/.cache"},
            {"XDG_DATA_HOME", name + "/.local/share"},
            {"XDG_STATE_HOME", name + "/.local/state"},
            {"XDG_DOCUMENTS_DIR", name + "/Documents"}};
    std::filesystem::create_directory(name + "/Documents");
  }
  ~ScratchHome() {
    // With an error_code, a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  const std::map<std::string, std::string>& env() const { return env_; }

 private:
  std::string root_;
  std::map<std::string, std::string> env_;
};

}  // namespace

const std::map<std::string, std::string>& scratchHomeEnvironment() {
  static const ScratchHome home;
  return home.env();
}

}  // namespace magcircuit::e2e
