// SPDX-License-Identifier: MIT
// The frames' repeats in real terminals on a private X display (Xvfb), with
// real key presses (xdotool). xterm from patch 357 and konsole (22.12.3)
// repeat any character after REP, so the program repeats the frames' lines
// there ("═" then ESC [ 4 b); every cell must still be the one the program
// drew. The program runs under script(1) inside the terminal, which keeps
// the bytes it sent.
//
// xterm: its own dump of the screen (print-immediate, with colours) is read
// back cell by cell against the same screens in the emulator library.
// konsole, which has no dump: its pixels with repeats and erases are the
// pixels of the same screen drawn cell by cell (a TERM without rep).
//
// Needs Xvfb, xdotool, xterm and konsole (scripts/install-deps.sh terminals).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness/scratch_folder.h"
#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool installed(const char* path) {
  return ::access(path, X_OK) == 0;
}

// A program the tests drive and the Debian package that brings it, for the
// reason a test skips without it.
struct Tool {
  const char* path;
  const char* package;
};

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// A file that has stopped growing for `quiet`.
bool settles(const std::filesystem::path& path, std::chrono::milliseconds quiet) {
  std::uintmax_t size = 0;
  auto stableSince = Clock::now();
  return waitFor(
      [&] {
        std::error_code ignored;
        const std::uintmax_t now = std::filesystem::file_size(path, ignored);
        if (now != size) {
          size = now;
          stableSince = Clock::now();
        }
        return size > 0 && Clock::now() - stableSince >= quiet;
      },
      10s);
}

// A child in a process group of its own with the given environment, ended
// with its whole group.
class Spawned {
 public:
  Spawned(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          int keepFd = -1) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    ::setpgid(0, 0);
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(devNull, 0);
    ::dup2(devNull, 1);
    ::dup2(devNull, 2);
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keepFd) ::close(fd);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> vars;
    for (const std::string& var : env) vars.push_back(const_cast<char*>(var.c_str()));
    vars.push_back(nullptr);
    ::execve(args[0], args.data(), vars.data());
    ::_exit(127);
  }
  ~Spawned() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    for (int i = 0; i < 40; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(50ms);
    }
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Spawned(const Spawned&) = delete;
  Spawned& operator=(const Spawned&) = delete;

 private:
  pid_t pid_ = -1;
};

// A private X display of its own number, chosen by the server.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    server_.emplace(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                             "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                    std::vector<std::string>{"PATH=/usr/bin:/bin"}, fds[1]);
    ::close(fds[1]);
    char buffer[16] = {};
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    if (got > 0) name_ = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
  }
  // Empty when the server did not start.
  const std::string& name() const { return name_; }

 private:
  std::optional<Spawned> server_;
  std::string name_;
};

// A command on the display, its output (xdotool prints window ids).
std::string onDisplay(const std::string& display, const std::string& command) {
  const std::string line = "DISPLAY=" + display + " " + command + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(line.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

// Presses keys for real in the display's only terminal window.
bool pressKeys(const std::string& display, const char* windowClass, const std::string& keys) {
  const std::string window =
      onDisplay(display, std::string("xdotool search --sync --onlyvisible --class ") + windowClass);
  if (window.empty()) return false;
  const std::string id = window.substr(0, window.find('\n'));
  onDisplay(display, "xdotool windowfocus --sync " + id);
  onDisplay(display, "xdotool key --delay 100 " + keys);
  return true;
}

// The environment of a terminal started on the display, its home in the
// test's folder.
std::vector<std::string> terminalEnvironment(const ScratchFolder& folder,
                                             const std::string& display) {
  const std::string runtime = (folder.path() / "runtime").string();
  std::filesystem::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  return {"PATH=/usr/bin:/bin",
          "HOME=" + folder.path().string(),
          "XDG_RUNTIME_DIR=" + runtime,
          "XDG_CONFIG_HOME=" + (folder.path() / "config").string(),
          "XDG_CACHE_HOME=" + (folder.path() / "cache").string(),
          "XDG_DATA_HOME=" + (folder.path() / "data").string(),
          "XDG_DOCUMENTS_DIR=" + (folder.path() / "Documents").string(),
          "DISPLAY=" + display,
          "LANG=C.UTF-8",
          "LC_ALL=C.UTF-8",
          "ASAN_OPTIONS=detect_leaks=0"};
}

// script(1) running the program, its bytes kept in the file.
std::vector<std::string> programUnderScript(const std::filesystem::path& typescript) {
  return {"/usr/bin/script", "-q", "-f", "-c", MAGCIRCUIT_BINARY, typescript.string()};
}

// The program's bytes hold a repeat right after the character.
bool repeatsAfter(const std::string& bytes, const std::string& character) {
  return std::regex_search(bytes, std::regex(character + "\x1b\\[[0-9]+b"));
}

// The first screen, then the input help open, in the emulator library.
struct Reference {
  PtyProgram program;
  Reference() {
    EXPECT_TRUE(waitsForEntry(program));
    EXPECT_TRUE(opens(program, keys::F1, kInputHelpText));
  }
};

// ---------------------------------------------------------------------------
// xterm's dump: each row a line, each cell its SGR and its character.

struct DumpCell {
  std::string ch = " ";
  int fg = kDefaultColour;
  int bg = kDefaultColour;
  bool written = false;  // trailing blanks are left out of the dump
};
using DumpRows = std::vector<std::vector<DumpCell>>;

// Applies one SGR's parameters (sub-parameters after colons).
void applySgr(const std::string& params, DumpCell& pen) {
  std::vector<std::vector<int>> groups;
  std::istringstream all(params);
  for (std::string group; std::getline(all, group, ';');) {
    std::vector<int> numbers;
    std::istringstream parts(group);
    for (std::string part; std::getline(parts, part, ':');) {
      numbers.push_back(part.empty() ? -1 : std::stoi(part));
    }
    if (numbers.empty()) numbers.push_back(0);
    groups.push_back(numbers);
  }
  for (const std::vector<int>& g : groups) {
    const int code = g[0];
    int* colour = code == 38 ? &pen.fg : code == 48 ? &pen.bg : nullptr;
    if (code == 0) {
      pen.fg = pen.bg = kDefaultColour;
    } else if (colour && g.size() >= 3 && g[1] == 5) {
      *colour = dosColourFromIndex(g[2]);
    } else if (colour && g.size() >= 6 && g[1] == 2) {  // 38:2:[colour space]:r:g:b
      *colour = dosColourFromRgb(g[g.size() - 3], g[g.size() - 2], g[g.size() - 1]);
    } else if (code >= 30 && code <= 37) {
      pen.fg = dosColourFromIndex(code - 30);
    } else if (code >= 40 && code <= 47) {
      pen.bg = dosColourFromIndex(code - 40);
    } else if (code >= 90 && code <= 97) {
      pen.fg = dosColourFromIndex(code - 90 + 8);
    }
  }
}

DumpRows parseDump(const std::string& dump) {
  DumpRows rows(1);
  DumpCell pen;
  for (std::size_t i = 0; i < dump.size();) {
    const unsigned char byte = static_cast<unsigned char>(dump[i]);
    if (byte == 0x1B && i + 1 < dump.size() && dump[i + 1] == '[') {
      const std::size_t end =
          dump.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
      if (end == std::string::npos) break;
      if (dump[end] == 'm') applySgr(dump.substr(i + 2, end - i - 2), pen);
      i = end + 1;
    } else if (byte == 0x1B) {
      i += dump.compare(i, 2, "\x1b#") == 0 ? 3 : 2;  // ESC # 5: a single-width line
    } else if (byte == '\r') {
      ++i;
    } else if (byte == '\n') {
      rows.emplace_back();
      ++i;
    } else {
      std::size_t length = 1;
      while (i + length < dump.size() &&
             (static_cast<unsigned char>(dump[i + length]) & 0xC0) == 0x80) {
        ++length;
      }
      DumpCell cell = pen;
      cell.ch = dump.substr(i, length);
      cell.written = true;
      rows.back().push_back(cell);
      i += length;
    }
  }
  return rows;
}

// The first cell where the dump and the reference differ, or "".
std::string firstDifference(const DumpRows& dump, const TermScreen& reference) {
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      DumpCell cell;
      if (static_cast<std::size_t>(row) <= dump.size() &&
          static_cast<std::size_t>(col) <= dump[row - 1].size()) {
        cell = dump[row - 1][col - 1];
      }
      const CellView want = reference.cellAt(row, col);
      const bool same =
          cell.ch == want.ch && (!cell.written || (cell.fg == want.fg && cell.bg == want.bg));
      if (!same) {
        return "row " + std::to_string(row) + " col " + std::to_string(col) + ": \"" + cell.ch +
               "\" fg " + std::to_string(cell.fg) + " bg " + std::to_string(cell.bg) + " for " +
               "\"" + want.ch + "\" fg " + std::to_string(want.fg) + " bg " +
               std::to_string(want.bg);
      }
    }
  }
  return "";
}

TEST(RealXterm, RepeatsTheFramesLinesAndEveryCellIsExact) {
  for (const Tool tool : {Tool{"/usr/bin/Xvfb", "xvfb"}, Tool{"/usr/bin/xdotool", "xdotool"},
                          Tool{"/usr/bin/xterm", "xterm"}}) {
    if (!installed(tool.path)) GTEST_SKIP() << "needs the package " << tool.package;
  }
  ScratchFolder folder;
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  const std::filesystem::path typescript = folder / "typescript";
  const std::string dumpPrefix = (folder / "dump").string();
  std::vector<std::string> argv = {
      "/usr/bin/xterm", "-geometry", "80x25", "-xrm", "XTerm*printFileImmediate: " + dumpPrefix,
      // The dump with the colours, of the screen shown (the alternate one).
      "-xrm", "XTerm*printModeImmediate: 2", "-xrm", "XTerm*printOptsImmediate: 1", "-xrm",
      "XTerm*VT100.translations: #override <Key>F12: print-immediate()", "-e"};
  for (const std::string& arg : programUnderScript(typescript)) argv.push_back(arg);
  Spawned xterm(argv, terminalEnvironment(folder, display.name()));

  ASSERT_TRUE(
      waitFor([&] { return readFile(typescript).find(kEntryMarker) != std::string::npos; }, 20s))
      << "the program did not start in xterm";
  ASSERT_TRUE(settles(typescript, 500ms));
  ASSERT_TRUE(pressKeys(display.name(), "xterm", "F1"));
  ASSERT_TRUE(
      waitFor([&] { return readFile(typescript).find(kInputHelpText) != std::string::npos; }, 10s));
  ASSERT_TRUE(settles(typescript, 500ms));
  ASSERT_TRUE(pressKeys(display.name(), "xterm", "F12"));
  std::filesystem::path dump;
  ASSERT_TRUE(waitFor(
      [&] {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
          if (entry.path().filename().string().starts_with("dump")) dump = entry.path();
        }
        return !dump.empty();
      },
      10s))
      << "xterm wrote no dump of its screen";
  ASSERT_TRUE(settles(dump, 300ms));

  const std::string sent = readFile(typescript);
  EXPECT_TRUE(repeatsAfter(sent, "═")) << "no repeat of ═ was sent";
  EXPECT_TRUE(repeatsAfter(sent, "─")) << "no repeat of ─ was sent";
  Reference reference;
  EXPECT_EQ(firstDifference(parseDump(readFile(dump)), reference.program.screen()), "")
      << readFile(dump);
}

// ---------------------------------------------------------------------------
// konsole: the same screen with repeats and cell by cell, pixel for pixel.

// The pixels of an xwd file: after its header (its size the first field,
// big-endian) and its colour entries (12 bytes each, the 20th field), whose
// padding bytes hold whatever the tool left there.
std::string xwdPixels(const std::string& file) {
  const auto field = [&file](std::size_t index) -> std::size_t {
    std::size_t value = 0;
    for (std::size_t i = 0; i < 4 && index * 4 + i < file.size(); ++i) {
      value = value << 8 | static_cast<unsigned char>(file[index * 4 + i]);
    }
    return value;
  };
  const std::size_t start = field(0) + 12 * field(19);
  return start < file.size() ? file.substr(start) : std::string();
}

// The display's pixels, once two shots in a row agree: konsole paints a
// while after it has read.
std::string screenshot(const std::string& display, const ScratchFolder& folder, const char* name) {
  const std::filesystem::path file = folder / name;
  std::string last;
  for (int shot = 0; shot < 30; ++shot) {
    std::this_thread::sleep_for(300ms);
    onDisplay(display, "xwd -root -silent -out '" + file.string() + "'");
    std::string now = xwdPixels(readFile(file));
    if (!now.empty() && now == last) return now;
    last = std::move(now);
  }
  return last;
}

// Where two shots differ first, as a byte offset, or "".
std::string firstDifferentByte(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
         ", first difference at pixel byte " + std::to_string(at);
}

// konsole showing the program with the given TERM, the help open; returns
// the bytes the program sent and the display's pixels.
std::pair<std::string, std::string> konsoleShowsTheHelp(const ScratchFolder& folder,
                                                        const std::string& display,
                                                        const std::string& term, const char* name) {
  const std::filesystem::path typescript = folder.path() / (std::string(name) + ".typescript");
  std::vector<std::string> env = terminalEnvironment(folder, display);
  env.push_back("TERM=" + term);
  std::vector<std::string> argv = {"/usr/bin/dbus-run-session",
                                   "--",
                                   "/usr/bin/konsole",
                                   "--separate",
                                   "--nofork",
                                   "--notransparency",
                                   "-p",
                                   "TerminalColumns=80",
                                   "-p",
                                   "TerminalRows=25",
                                   "-p",
                                   "Environment=TERM=" + term,
                                   "-e"};
  for (const std::string& arg : programUnderScript(typescript)) argv.push_back(arg);
  Spawned konsole(argv, env);
  const auto shows = [&](std::string_view text) {
    return waitFor([&] { return readFile(typescript).find(text) != std::string::npos; }, 30s);
  };
  if (!shows(kEntryMarker) || !settles(typescript, 1000ms)) return {};
  if (!pressKeys(display, "konsole", "F1") || !shows(kInputHelpText)) return {};
  if (!settles(typescript, 1000ms)) return {};
  return {readFile(typescript), screenshot(display, folder, name)};
}

TEST(RealKonsole, RepeatsTheFramesLinesAndShowsTheScreenAsDrawnCellByCell) {
  for (const Tool tool : {Tool{"/usr/bin/Xvfb", "xvfb"}, Tool{"/usr/bin/xdotool", "xdotool"},
                          Tool{"/usr/bin/konsole", "konsole"}, Tool{"/usr/bin/xwd", "x11-apps"},
                          Tool{"/usr/bin/dbus-run-session", "dbus-daemon"}}) {
    if (!installed(tool.path)) GTEST_SKIP() << "needs the package " << tool.package;
  }
  ScratchFolder folder;
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  // xterm-256color lists rep and bce; xterm-color lists neither, so there
  // every cell is written.
  const auto [repeated, repeatedPixels] =
      konsoleShowsTheHelp(folder, display.name(), "xterm-256color", "repeated");
  ASSERT_FALSE(repeatedPixels.empty()) << "the help did not open in konsole";
  const auto [written, writtenPixels] =
      konsoleShowsTheHelp(folder, display.name(), "xterm-color", "written");
  ASSERT_FALSE(writtenPixels.empty()) << "the help did not open in konsole";
  EXPECT_TRUE(repeatsAfter(repeated, "═")) << "no repeat of ═ was sent";
  EXPECT_FALSE(std::regex_search(written, std::regex("\x1b\\[[0-9]+b"))) << "a repeat was sent";
  EXPECT_EQ(firstDifferentByte(repeatedPixels, writtenPixels), "")
      << "konsole shows the two screens differently";
}

}  // namespace
}  // namespace magcircuit::e2e
