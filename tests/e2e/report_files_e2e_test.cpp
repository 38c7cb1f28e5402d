// SPDX-License-Identifier: MIT
// The report files (--report, --csv) against what a name can lead to and
// what a disk can do, with the built program in a pseudo-terminal: names
// that are no regular file refused before the screen, a refused start that
// changes nothing, a file-size limit, and a slow disk (every sync slowed by
// a preloaded library) that never holds up a key or an ending signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness/scratch_folder.h"
#include "e2e/program_screens.h"
#include "support/case_names.h"

#ifndef MAGCIRCUIT_SLOW_SYNC
#error "the report files' tests need MAGCIRCUIT_SLOW_SYNC"
#endif

namespace magcircuit::e2e {
namespace {

using test::PrintTo;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kTakeScreen = "\x1b[?1049h";
constexpr std::string_view kLeaveScreen = "\x1b[?1049l";

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The program's temporary files left in a folder.
std::vector<std::string> temporariesIn(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".magcircuit-") != std::string::npos) found.push_back(name);
  }
  return found;
}

// Waits while the program runs until one of its temporaries is in the folder.
bool aTemporaryAppears(PtyProgram& program, const fs::path& folder, Ms timeout = kDefaultTimeout) {
  const auto deadline = Clock::now() + timeout;
  while (temporariesIn(folder).empty() && Clock::now() < deadline) program.pump(Ms{10});
  return !temporariesIn(folder).empty();
}

RunOptions withFiles(const ScratchFolder& folder) {
  return RunOptions()
      .withArgs(
          {"--report", (folder / "work.txt").string(), "--csv", (folder / "rows.csv").string()})
      .withStderrCaptured();
}

// Every sync waits `ms`; the sanitizers' runtime then no longer comes first
// among the libraries, which it would otherwise refuse.
RunOptions onASlowDisk(RunOptions options, int ms) {
  return options.withEnv("LD_PRELOAD", MAGCIRCUIT_SLOW_SYNC)
      .withEnv("MAGCIRCUIT_TEST_SYNC_MS", std::to_string(ms))
      .withEnv("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0");
}

const std::vector<std::string> kInput = {"800", "3", "500", "2", "0", "4"};
const std::vector<std::vector<std::string>> kRows = {
    {"200", "1.371", "50", ".600", "-150", "-1.20"},
    {"1.015", ".164", "-1.01"},
    {".887", ".113", "-.966"},
};

std::string entered(const std::vector<std::string>& values) {
  std::string typed;
  for (const std::string& v : values) typed += v + "\r";
  return typed;
}

// Table row n (1 to 8) on the screen.
int screenRowOf(int n) {
  return tableScreenRow(n);
}

::testing::AssertionResult markerIn(PtyProgram& program, int row, Ms timeout = kDefaultTimeout) {
  const bool marked = program.waitUntil(
      [row](const TermScreen& s) {
        return s.cellAt(row, 18).ch == kEntryMarker || s.cellAt(row, 10).ch == kEntryMarker;
      },
      timeout);
  if (!marked) return ::testing::AssertionFailure() << "no marker in row " << row << program.dump();
  return ::testing::AssertionSuccess();
}

// The input table typed and row 1's first cell waiting. On a slow disk
// the files are created before the screen.
constexpr Ms kSlowStart{30000};
::testing::AssertionResult inputTyped(PtyProgram& program) {
  if (!program.waitForScreenText(kInputTitle, kSlowStart)) {
    return ::testing::AssertionFailure() << "no input phase" << program.dump();
  }
  program.send(entered(kInput));
  return markerIn(program, screenRowOf(1));
}

// ---------------------------------------------------------------------------
// Names that are no regular file

struct NotAFile {
  const char* name;
  // Makes what the name leads to in the folder; returns the name.
  std::string (*make)(const ScratchFolder& folder);
  std::string reason;
};

std::string aFifo(const ScratchFolder& folder) {
  const std::string name = (folder / "fifo").string();
  ::mkfifo(name.c_str(), 0644);
  return name;
}
std::string theZeroDevice(const ScratchFolder&) {
  return "/dev/zero";
}
std::string aLinkToTheZeroDevice(const ScratchFolder& folder) {
  fs::create_symlink("/dev/zero", folder / "zero");
  return (folder / "zero").string();
}
std::string aFolder(const ScratchFolder& folder) {
  fs::create_directory(folder / "folder");
  return (folder / "folder").string();
}

class ReportNameE2e : public ::testing::TestWithParam<NotAFile> {};

// A FIFO hung the program before its screen, /dev/zero filled the memory.
TEST_P(ReportNameE2e, ThatIsNoRegularFileIsRefusedBeforeTheScreen) {
  const NotAFile& c = GetParam();
  ScratchFolder folder;
  const std::string name = c.make(folder);
  const auto started = Clock::now();
  PtyProgram program(RunOptions().withArgs({"--csv", name}).withStderrCaptured());
  EXPECT_EQ(program.waitExit(Ms{3000}), ExitStatus::exitedWith(2));
  EXPECT_LT(Clock::now() - started, Ms{3000}) << "a second, with room for a loaded machine";
  EXPECT_EQ(program.stderrText(),
            "magcircuit: cannot create the report file '" + name + "': " + c.reason + "\n");
  EXPECT_EQ(program.rawOutput().find(kTakeScreen), std::string::npos) << "the screen was taken";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReportNameE2e,
                         ::testing::Values(NotAFile{"Fifo", aFifo, "it is a FIFO"},
                                           NotAFile{"DevZero", theZeroDevice, "it is a device"},
                                           NotAFile{"LinkToDevZero", aLinkToTheZeroDevice,
                                                    "it is a symbolic link to a device"},
                                           NotAFile{"Folder", aFolder, "it is a folder"}),
                         test::CaseName());

// A later file that cannot be made: the earlier ones, a write-only one
// among them, are byte for byte as they were.
TEST(ReportFilesE2e, ARefusedStartLeavesEveryNamedFileAsItWas) {
  ScratchFolder folder;
  const fs::path writeOnly = folder / "work.txt";
  std::ofstream(writeOnly, std::ios::binary) << "an earlier run's work\n";
  ASSERT_EQ(::chmod(writeOnly.c_str(), 0200), 0);
  struct stat before {};
  ASSERT_EQ(::stat(writeOnly.c_str(), &before), 0);
  const std::string missing = (folder / "no-folder/rows.csv").string();
  PtyProgram program(RunOptions()
                         .withArgs({"--report", writeOnly.string(), "--csv", missing})
                         .withStderrCaptured());
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(2));
  EXPECT_EQ(program.stderrText(), "magcircuit: cannot create the report file '" + missing +
                                      "': No such file or directory\n");
  struct stat info {};
  ASSERT_EQ(::stat(writeOnly.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0200u);
  // The same file, not a copy written back (which root could read).
  EXPECT_EQ(info.st_ino, before.st_ino);
  // Only root may read a write-only file: the test lets its owner read it
  // back, so it holds for any user.
  ASSERT_EQ(::chmod(writeOnly.c_str(), 0600), 0);
  EXPECT_EQ(fileText(writeOnly), "an earlier run's work\n");
  EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
}

// A file the rename cannot replace (immutable, as another user's file in
// /tmp or a mount point would be) was found only at its rename, after the
// earlier file had been replaced by an empty report: that file is the same
// file, with the same contents, mode and times.
class ImmutableFile {
 public:
  explicit ImmutableFile(const fs::path& path) : path_(path) {}
  ~ImmutableFile() {
    if (set_) change(false);
  }
  // Why the flag cannot be set here, or empty.
  std::string set() {
    if (::geteuid() != 0) return "needs root: making a file immutable takes it";
    if (!change(true))
      return std::string("the file system takes no immutable flag: ") + std::strerror(errno);
    set_ = true;
    return {};
  }

 private:
  bool change(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
  }

  fs::path path_;
  bool set_ = false;
};

TEST(ReportFilesE2e, AnImmutableSecondFileLeavesTheFirstExactlyAsItWas) {
  ScratchFolder folder;
  const fs::path own = folder / "own.txt";
  const fs::path locked = folder / "reg.csv";
  std::ofstream(own, std::ios::binary) << "an earlier run's work\n";
  std::ofstream(locked, std::ios::binary) << "a table no one may replace\n";
  ::chmod(own.c_str(), 0640);
  const timespec times[2] = {{1000000000, 0}, {1100000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, own.c_str(), times, 0), 0);
  ImmutableFile immutable(locked);
  if (const std::string why = immutable.set(); !why.empty()) GTEST_SKIP() << why;
  struct stat before {};
  ASSERT_EQ(::stat(own.c_str(), &before), 0);
  PtyProgram program(RunOptions()
                         .withArgs({"--report", own.string(), "--csv", locked.string()})
                         .withStderrCaptured());
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(2));
  EXPECT_EQ(program.stderrText(), "magcircuit: cannot create the report file '" + locked.string() +
                                      "': it is immutable (chattr +i)\n");
  EXPECT_EQ(program.rawOutput().find(kTakeScreen), std::string::npos) << "the screen was taken";
  struct stat after {};
  ASSERT_EQ(::stat(own.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_mtim.tv_sec, 1100000000);
  EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
  EXPECT_EQ(fileText(own), "an earlier run's work\n");
  EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
}

// A path of the longest length Linux takes (4095 bytes): its temporary's
// is longer, and the whole run still keeps the file.
TEST(ReportFilesE2e, APathOfTheLongestLengthKeepsTheWork) {
  ScratchFolder folder;
  std::string longest = folder.path().string();
  while (longest.size() + 1 + 201 < PATH_MAX - 1) {
    longest += "/" + std::string(200, 'f');
    ASSERT_EQ(::mkdir(longest.c_str(), 0700), 0) << std::strerror(errno);
  }
  longest += "/" + std::string(PATH_MAX - 2 - longest.size(), 'w');
  ASSERT_EQ(longest.size(), static_cast<std::size_t>(PATH_MAX - 1));
  PtyProgram program(RunOptions().withArgs({"--csv", longest}).withStderrCaptured());
  ASSERT_TRUE(inputTyped(program));
  ASSERT_TRUE(menuOpen(program));
  program.send(keys::Enter);
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(0));
  EXPECT_EQ(program.stderrText(), "");
  const std::vector<std::string> csv = lines(fileText(longest));
  ASSERT_FALSE(csv.empty()) << "no table was kept";
  EXPECT_TRUE(csv.front().starts_with("расчет,")) << csv.front();
  EXPECT_EQ(temporariesIn(fs::path(longest).parent_path()), std::vector<std::string>{});
}

// Two spellings of one new name: the table would overwrite the report.
TEST(ReportFilesE2e, TwoNamesOfOneFileAreRefusedAndLeaveNothing) {
  ScratchFolder folder;
  const std::string report = (folder / "work.txt").string();
  const std::string table = (folder.path() / "." / "work.txt").string();
  PtyProgram program(
      RunOptions().withArgs({"--report", report, "--csv", table}).withStderrCaptured());
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(2));
  EXPECT_EQ(program.stderrText(), "magcircuit: cannot create the report file '" + table +
                                      "': it is the same file as '" + report + "'\n");
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// A name with control characters is shown, not obeyed, by the terminal.
TEST(ReportFilesE2e, ANameIsToldWithItsControlCharactersEscaped) {
  ScratchFolder folder;
  const std::string name = (folder / "a\x1b[31mred\nline/rows.csv").string();
  PtyProgram program(RunOptions().withArgs({"--csv", name}).withStderrCaptured());
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(2));
  EXPECT_EQ(program.stderrText(), "magcircuit: cannot create the report file '" +
                                      (folder.path() / "a\\x1b[31mred\\nline/rows.csv").string() +
                                      "': No such file or directory\n");
}

// ---------------------------------------------------------------------------
// A file-size limit

// The limit's signal ended the program at the first write past it.
TEST(ReportFilesE2e, AFileSizeLimitFailsTheWritesAndEndsWithStatusFour) {
  ScratchFolder folder;
  RunOptions options = withFiles(folder);
  options.program = "/bin/sh";
  std::vector<std::string> args = {"-c", "ulimit -f 1 && exec \"$0\" \"$@\"", MAGCIRCUIT_BINARY};
  args.insert(args.end(), options.args.begin(), options.args.end());
  options.args = args;
  PtyProgram program(options);
  ASSERT_TRUE(inputTyped(program));
  for (std::size_t k = 0; k < kRows.size(); ++k) {
    program.send(entered(kRows[k]));
    ASSERT_TRUE(markerIn(program, screenRowOf(static_cast<int>(k) + 2)));
  }
  program.send(keys::Space);
  ASSERT_TRUE(program.waitForText(25, kCalculationEndedText)) << program.dump();
  program.send(keys::Enter);
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(4));
  EXPECT_EQ(program.terminalRestoreFault(), "");
  EXPECT_NE(program.stderrText().find("cannot write the report file '" +
                                      (folder / "work.txt").string() + "': File too large"),
            std::string::npos)
      << program.stderrText();
  EXPECT_NE(program.screen().find(kCredit), std::nullopt) << "the record is printed";
  EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------
// A slow disk

// Each completed row is written; with every sync slowed to 250 ms a write
// takes 750 ms. A key waits for none of it, nor does Ctrl+C: the bounds
// below are under one slowed sync, which a write on the key path would
// take at least.
constexpr Ms kUnderOneSync{200};

TEST(ReportFilesE2e, ASlowDiskHoldsUpNeitherAKeyNorCtrlC) {
  ScratchFolder folder;
  PtyProgram program(onASlowDisk(withFiles(folder), 250));
  ASSERT_TRUE(inputTyped(program));
  ASSERT_TRUE(program.settle());
  // Row 1 completes with its last Enter; a digit typed right after it.
  auto sent = Clock::now();
  program.send(entered(kRows[0]) + "1");
  ASSERT_TRUE(program.waitForText(screenRowOf(2), "1" + std::string(kEntryMarker)))
      << program.dump();
  EXPECT_LT(Clock::now() - sent, kUnderOneSync);
  // Row 2 completes, and Ctrl+C while its write is under way.
  program.send("\x7f");
  ASSERT_TRUE(markerIn(program, screenRowOf(2)));
  program.send(entered(kRows[1]));
  ASSERT_TRUE(markerIn(program, screenRowOf(3)));
  sent = Clock::now();
  program.send(keys::CtrlC);
  ASSERT_TRUE(program.waitUntil([&program](const TermScreen&) {
    return program.rawOutput().find(kLeaveScreen) != std::string::npos;
  }));
  EXPECT_LT(Clock::now() - sent, kUnderOneSync) << "the terminal given back";
  EXPECT_EQ(program.waitExit(), ExitStatus::killedBy(SIGINT));
  EXPECT_EQ(program.terminalRestoreFault(), "");
  // The process ended once the last write was on the disk.
  const std::vector<std::string> csv = lines(fileText(folder / "rows.csv"));
  // The header, rows 1 and 2, the block of the version and the date.
  ASSERT_EQ(csv.size(), 1u + 2 + 2) << fileText(folder / "rows.csv");
  EXPECT_NE(csv[2].find("не окончен"), std::string::npos) << csv[2];
  EXPECT_NE(fileText(folder / "work.txt").find("не окончен"), std::string::npos);
  EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
}

// SIGTERM while the last write is under way, after the record: it was
// dropped and the program ended with status 0.
TEST(ReportFilesE2e, SigtermDuringTheFinalWriteEndsBySigtermAfterIt) {
  ScratchFolder folder;
  PtyProgram program(onASlowDisk(withFiles(folder), 1000));
  ASSERT_TRUE(inputTyped(program));
  ASSERT_TRUE(menuOpen(program));
  program.send(keys::Enter);
  ASSERT_TRUE(program.waitUntil([&program](const TermScreen&) {
    return program.rawOutput().find(kLeaveScreen) != std::string::npos;
  }));
  program.kill(SIGTERM);
  EXPECT_EQ(program.waitExit(Ms{30000}), ExitStatus::killedBy(SIGTERM));
  EXPECT_EQ(program.terminalRestoreFault(), "");
  EXPECT_NE(program.screen().find(kCredit), std::nullopt) << "the record is printed";
  EXPECT_NE(fileText(folder / "work.txt").find("не окончен"), std::string::npos)
      << "the last write finished first";
  EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
}

// A disk that hangs: every sync waits ten minutes once the test says so,
// after the start. The first ending signal waits for the last write as
// ever; a second one ends the program at once and tells which files may
// not hold the last row.
struct SecondSignal {
  const char* name;
  bool firstDuringTheRun;  // Ctrl+C on the screen, else SIGTERM after the end
  int second;              // sent from outside, else Ctrl+C typed
  int endedBy;
};

class HungDiskE2e : public ::testing::TestWithParam<SecondSignal> {};

TEST_P(HungDiskE2e, TheSecondSignalEndsAtOnceAndTellsTheFiles) {
  const SecondSignal& c = GetParam();
  ScratchFolder folder;
  const fs::path hang = folder / "hang-now";
  PtyProgram program(
      onASlowDisk(withFiles(folder), 600000).withEnv("MAGCIRCUIT_TEST_SYNC_AFTER", hang.string()));
  ASSERT_TRUE(program.waitForScreenText(kInputTitle)) << program.dump();
  std::ofstream(hang, std::ios::binary) << "";
  ASSERT_TRUE(inputTyped(program));
  ASSERT_TRUE(aTemporaryAppears(program, folder.path())) << "no write under way";
  if (c.firstDuringTheRun) {
    program.send(keys::CtrlC);
  } else {
    ASSERT_TRUE(menuOpen(program));
    program.send(keys::Enter);
  }
  ASSERT_TRUE(program.waitUntil([&program](const TermScreen&) {
    return program.rawOutput().find(kLeaveScreen) != std::string::npos;
  }));
  if (!c.firstDuringTheRun) program.kill(SIGTERM);
  // The first waits for the write, which does not come.
  EXPECT_EQ(program.waitExit(Ms{1000}), std::nullopt) << "ended without waiting";
  if (c.second != 0) {
    program.kill(c.second);
  } else {
    program.send(keys::CtrlC);
  }
  EXPECT_EQ(program.waitExit(Ms{5000}), ExitStatus::killedBy(c.endedBy));
  EXPECT_EQ(program.terminalRestoreFault(), "");
  EXPECT_NE(program.stderrText().find(
                "magcircuit: ended before the last write was on the disk: the report files '" +
                (folder / "work.txt").string() + "', '" + (folder / "rows.csv").string() +
                "' may not hold the last row\n"),
            std::string::npos)
      << program.stderrText();
  EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Signals, HungDiskE2e,
    ::testing::Values(SecondSignal{"SigtermTwiceAfterTheEnd", false, SIGTERM, SIGTERM},
                      SecondSignal{"CtrlCOnTheScreenThenCtrlC", true, 0, SIGINT},
                      SecondSignal{"SigtermAfterTheEndThenSighup", false, SIGHUP, SIGHUP}),
    test::CaseName());

// A fault's signal during a write takes the temporary file with it.
TEST(ReportFilesE2e, AFatalSignalDuringAWriteLeavesNoTemporaryFile) {
  ScratchFolder folder;
  PtyProgram program(onASlowDisk(withFiles(folder), 1000));
  ASSERT_TRUE(inputTyped(program));
  // The write of the complete input table is under way for seconds.
  ASSERT_TRUE(aTemporaryAppears(program, folder.path())) << "no write under way";
  program.kill(SIGABRT);
  EXPECT_EQ(program.waitExit(), ExitStatus::killedBy(SIGABRT));
  EXPECT_EQ(program.terminalRestoreFault(), "");
  EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
}

// SIGKILL leaves the temporaries of the writes under way; the next start
// with the same files removes them.
TEST(ReportFilesE2e, TheTemporariesAKilledRunLeftAreRemovedByTheNextStart) {
  ScratchFolder folder;
  {
    PtyProgram program(onASlowDisk(withFiles(folder), 1000));
    ASSERT_TRUE(inputTyped(program));
    ASSERT_TRUE(aTemporaryAppears(program, folder.path())) << "no write under way";
    program.kill(SIGKILL);
    EXPECT_EQ(program.waitExit(), ExitStatus::killedBy(SIGKILL));
  }
  ASSERT_FALSE(temporariesIn(folder.path()).empty()) << "SIGKILL left none";
  PtyProgram program(withFiles(folder));
  ASSERT_TRUE(program.waitForScreenText(kInputTitle)) << program.dump();
  EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
  ASSERT_TRUE(menuOpen(program));
  program.send(keys::Enter);
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(0));
}

// Keys typed while the files are made on a slow disk: they wait unechoed
// for the screen, which takes them as typed ahead.
TEST(ReportFilesE2e, KeysTypedWhileTheFilesAreMadeAreNeitherEchoedNorLost) {
  ScratchFolder folder;
  PtyProgram program(onASlowDisk(withFiles(folder), 1000));
  ASSERT_TRUE(aTemporaryAppears(program, folder.path(), kSlowStart)) << "no file being created";
  program.send("800\r");
  ASSERT_TRUE(program.waitForScreenText(kInputTitle, kSlowStart)) << program.dump();
  const std::string beforeTheScreen =
      program.rawOutput().substr(0, program.rawOutput().find(kTakeScreen));
  EXPECT_EQ(beforeTheScreen.find("800"), std::string::npos) << "echoed: " << beforeTheScreen;
  program.send(entered({"3", "500", "2", "0", "4"}));
  EXPECT_TRUE(markerIn(program, screenRowOf(1), kSlowStart)) << "the first value was lost";
  ASSERT_TRUE(menuOpen(program));
  program.send(keys::Enter);
  EXPECT_EQ(program.waitExit(kSlowStart), ExitStatus::exitedWith(0));
  EXPECT_EQ(program.terminalRestoreFault(), "");
}

// A refusal after a slow write gives the terminal back as it was, then
// tells why; what was typed meanwhile was not echoed.
TEST(ReportFilesE2e, ARefusalAfterASlowWriteGivesTheTerminalBackFirst) {
  ScratchFolder folder;
  const std::string missing = (folder / "no-folder/rows.csv").string();
  PtyProgram program(
      onASlowDisk(RunOptions()
                      .withArgs({"--report", (folder / "work.txt").string(), "--csv", missing})
                      .withStderrCaptured(),
                  1000));
  ASSERT_TRUE(aTemporaryAppears(program, folder.path(), kSlowStart)) << "no file being created";
  program.send("typed");
  EXPECT_EQ(program.waitExit(kSlowStart), ExitStatus::exitedWith(2));
  EXPECT_EQ(program.stderrText(), "magcircuit: cannot create the report file '" + missing +
                                      "': No such file or directory\n");
  EXPECT_EQ(program.termiosRestoreFault(), "");
  EXPECT_EQ(program.rawOutput(), "") << "nothing is drawn or echoed";
}

// Before the screen no terminal handler is there yet: a signal while the
// files are created still takes the temporary files with it, and gives
// the input back its modes.
TEST(ReportFilesE2e, ASignalWhileTheFilesAreCreatedLeavesNoTemporaryFile) {
  ScratchFolder folder;
  PtyProgram program(onASlowDisk(withFiles(folder), 1000));
  ASSERT_TRUE(aTemporaryAppears(program, folder.path(), kSlowStart)) << "no file being created";
  program.kill(SIGTERM);
  EXPECT_EQ(program.waitExit(), ExitStatus::killedBy(SIGTERM));
  EXPECT_EQ(program.rawOutput().find(kTakeScreen), std::string::npos) << "the screen was taken";
  EXPECT_EQ(program.termiosRestoreFault(), "") << "the input's modes were not given back";
  EXPECT_EQ(temporariesIn(folder.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace magcircuit::e2e
