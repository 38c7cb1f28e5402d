// SPDX-License-Identifier: MIT
// Report files written whole into a scratch folder: what a name may lead
// to, a refused start that changes nothing, two names of one file, the
// modes, the temporary files' names, and the writes that go on while the
// keys do not wait. The Unix way of writing them (the system's reasons and
// permissions checked here); the Windows build has a way of its own.
#ifndef _WIN32
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "report/file_replace.h"
#include "report/report_files.h"
#include "report/temporary_registry.h"
#include "support/case_names.h"

namespace magcircuit {
namespace {

using test::PrintTo;

namespace fs = std::filesystem;

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "magcircuit-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder = name;
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string path(const std::string& name) const { return (folder / name).string(); }
  static std::string contentsOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void put(const std::string& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static unsigned modeOf(const std::string& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
  }
  // Every name in the folder: no temporary file may stay behind.
  std::vector<std::string> names(const fs::path& in = {}) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(in.empty() ? folder : in)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path folder;
};

std::string logSize(const RunLog& log) {
  return std::to_string(log.calculations.size()) + "\n";
}
std::string logState(const RunLog& log) {
  return log.closed ? "closed\n" : "open\n";
}
const ReportLayout kSize{logSize, nullptr, nullptr};
const ReportLayout kState{logState, nullptr, nullptr};

TEST_F(ScratchFolder, ReplaceFileWritesWholeAndLeavesNothingElse) {
  const std::string file = path("work.txt");
  EXPECT_EQ(replaceFile(file, "first\n"), std::nullopt);
  EXPECT_EQ(contentsOf(file), "first\n");
  EXPECT_EQ(replaceFile(file, "second, longer\n", 0640), std::nullopt);
  EXPECT_EQ(contentsOf(file), "second, longer\n");
  EXPECT_EQ(modeOf(file), 0640u);
  EXPECT_EQ(replaceFile(file, ""), std::nullopt);
  EXPECT_EQ(contentsOf(file), "");
  EXPECT_EQ(names(), std::vector<std::string>{"work.txt"});
}

TEST_F(ScratchFolder, ReplaceFileTellsWhyItCannot) {
  EXPECT_EQ(replaceFile(path("missing/work.txt"), "x"), "No such file or directory");
  fs::create_directory(folder / "taken");
  fs::create_directory(folder / "taken" / "inside");
  EXPECT_EQ(replaceFile(path("taken"), "x"), "Is a directory");
  EXPECT_EQ(names(), std::vector<std::string>{"taken"});
}

// A person who finds one can tell whose it is; any name that is legal
// leaves room for the mark.
TEST(TemporaryName, IsHiddenBesideTheFileAndFitsTheLongestName) {
  EXPECT_EQ(temporaryNameFor("/tmp/work.txt", "AbC123"), "/tmp/.work.txt.magcircuit-AbC123");
  EXPECT_EQ(temporaryNameFor("work.txt", "AbC123"), ".work.txt.magcircuit-AbC123");
  const std::string longest(255, 'w');
  const std::string made = temporaryNameFor("d/" + longest, "AbC123");
  EXPECT_EQ(made.size(), 2u + 255u);
  EXPECT_EQ(made, "d/." + std::string(255 - 19, 'w') + ".magcircuit-AbC123");
  // A character is never cut in two: "ж" is two bytes.
  std::string russian;
  while (russian.size() < 250) russian += "ж";
  const std::string cut = temporaryNameFor(russian, "AbC123");
  EXPECT_EQ(cut, "." + russian.substr(0, 236) + ".magcircuit-AbC123");
  EXPECT_EQ(temporaryNameFor("ab" + russian, "AbC123"),
            ".ab" + russian.substr(0, 234) + ".magcircuit-AbC123")
      << "cut before the character whose second byte would be the 236th";
}

TEST_F(ScratchFolder, NamesOfTheLongestLegalLengthWork) {
  for (std::size_t length : {249u, 250u, 255u}) {
    const std::string name = path(std::string(length, 'n'));
    ReportFiles files;
    files.add(name, kSize);
    EXPECT_EQ(files.create(RunLog{}), std::nullopt) << length;
    RunLog log;
    log.calculations.emplace_back();
    files.write(log);
    files.finish();
    EXPECT_TRUE(files.failures().empty()) << length;
    EXPECT_EQ(contentsOf(name), "1\n");
    fs::remove(name);
  }
  EXPECT_EQ(names(), std::vector<std::string>{});
}

TEST_F(ScratchFolder, ReportFilesFollowTheLogAndTellTheFilesAsTheyAreAtTheEnd) {
  fs::create_directory(folder / "sub");
  ReportFiles files;
  files.add(path("size.txt"), kSize);
  files.add(path("sub/state.txt"), kState);
  files.add(path("sub2/state.txt"), kState);
  fs::create_directory(folder / "sub2");
  RunLog log;
  ASSERT_EQ(files.create(log), std::nullopt);
  EXPECT_EQ(contentsOf(path("size.txt")), "0\n");
  EXPECT_EQ(contentsOf(path("sub/state.txt")), "open\n");

  log.calculations.emplace_back();
  files.write(log);
  files.finish();
  EXPECT_EQ(contentsOf(path("size.txt")), "1\n");
  EXPECT_TRUE(files.failures().empty());

  // Both folders go away mid-run: the other file is still written. One
  // comes back before the end, so its file is complete again.
  fs::remove_all(folder / "sub");
  fs::remove_all(folder / "sub2");
  log.calculations.emplace_back();
  files.write(log);
  files.finish();
  fs::create_directory(folder / "sub2");
  log.closed = true;
  files.write(log);
  files.finish();
  EXPECT_EQ(contentsOf(path("size.txt")), "2\n");
  EXPECT_EQ(contentsOf(path("sub2/state.txt")), "closed\n");
  EXPECT_EQ(files.failures(),
            std::vector<std::string>{"cannot write the report file '" + path("sub/state.txt") +
                                     "': No such file or directory (it holds an earlier state "
                                     "of the work)"});
  EXPECT_EQ(files.notes(),
            std::vector<std::string>{"a write of the report file '" + path("sub2/state.txt") +
                                     "' failed (No such file or directory), but a later one "
                                     "succeeded: the file is complete"});
}

// ---------------------------------------------------------------------------
// What a name may lead to

struct Refused {
  const char* name;
  void (*make)(const std::string& at);
  std::string reason;
};

void makeFifo(const std::string& at) {
  ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
}
void makeFolder(const std::string& at) {
  fs::create_directory(at);
}
void makeSocket(const std::string& at) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(at.size(), sizeof address.sun_path);
  std::copy(at.begin(), at.end(), address.sun_path);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}
void makeLinkToZero(const std::string& at) {
  fs::create_symlink("/dev/zero", at);
}
void makeLinkToFifo(const std::string& at) {
  makeFifo(at + ".fifo");
  fs::create_symlink(fs::path(at).filename().string() + ".fifo", at);
}
void makeLinkToFolder(const std::string& at) {
  fs::create_symlink(fs::path(at).parent_path(), at);
}
void makeLinkToLink(const std::string& at) {
  fs::create_symlink("/dev/null", at + ".first");
  fs::create_symlink(at + ".first", at);
}
void makeLinkIntoMissingFolder(const std::string& at) {
  fs::create_symlink("no-such-folder/work.txt", at);
}

class ReportName : public ScratchFolder, public ::testing::WithParamInterface<Refused> {};

TEST_P(ReportName, ThatIsNoRegularFileIsRefusedAndLeftAlone) {
  const Refused& c = GetParam();
  const std::string name = path("work.txt");
  c.make(name);
  struct stat before {};
  ASSERT_EQ(::lstat(name.c_str(), &before), 0);
  const std::vector<std::string> namesBefore = names();
  ReportFiles files;
  files.add(path("other.txt"), kSize);
  files.add(name, kSize);
  EXPECT_EQ(files.create(RunLog{}), "cannot create the report file '" + name + "': " + c.reason);
  struct stat after {};
  ASSERT_EQ(::lstat(name.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(names(), namesBefore) << "the other file is not made either";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportName,
    ::testing::Values(
        Refused{"Fifo", makeFifo, "it is a FIFO"}, Refused{"Folder", makeFolder, "it is a folder"},
        Refused{"Socket", makeSocket, "it is a socket"},
        Refused{"LinkToZero", makeLinkToZero, "it is a symbolic link to a device"},
        Refused{"LinkToFifo", makeLinkToFifo, "it is a symbolic link to a FIFO"},
        Refused{"LinkToFolder", makeLinkToFolder, "it is a symbolic link to a folder"},
        Refused{"LinkToLink", makeLinkToLink, "it is a symbolic link to a symbolic link"},
        Refused{"LinkIntoMissingFolder", makeLinkIntoMissingFolder,
                "it is a symbolic link into a folder that does not exist"}),
    test::CaseName());

TEST(ReportDevice, IsRefusedByItsName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/dev/null", "it is a device"},
      {"/dev/full", "it is a device"},
      {"/dev/stdout", "it is a symbolic link to a symbolic link"},
  };
  for (const auto& [device, reason] : cases) {
    ReportFiles files;
    files.add(device, kSize);
    EXPECT_EQ(files.create(RunLog{}),
              "cannot create the report file '" + std::string(device) + "': " + reason);
  }
}

// The link stays a link, and the file it leads to is replaced in its own
// folder, keeping its permissions.
TEST_F(ScratchFolder, ALinkIsFollowedOnceToAFileOrANewName) {
  fs::create_directory(folder / "real");
  put(path("real/work.txt"), "old work\n");
  ASSERT_EQ(::chmod(path("real/work.txt").c_str(), 0640), 0);
  fs::create_symlink("real/work.txt", folder / "work.txt");
  fs::create_symlink(folder / "real" / "rows.csv", folder / "rows.csv");
  ReportFiles files;
  files.add(path("work.txt"), kSize);
  files.add(path("rows.csv"), kState);
  ASSERT_EQ(files.create(RunLog{}), std::nullopt);
  RunLog log;
  log.calculations.emplace_back();
  files.write(log);
  files.finish();
  EXPECT_TRUE(fs::is_symlink(folder / "work.txt"));
  EXPECT_TRUE(fs::is_symlink(folder / "rows.csv"));
  EXPECT_EQ(contentsOf(path("real/work.txt")), "1\n");
  EXPECT_EQ(contentsOf(path("real/rows.csv")), "open\n");
  EXPECT_EQ(modeOf(path("real/work.txt")), 0640u);
  EXPECT_EQ(names(folder / "real"), (std::vector<std::string>{"rows.csv", "work.txt"}));
}

// In /tmp anyone may plant a link; only the user's own are followed there.
TEST_F(ScratchFolder, AnotherUsersLinkInASharedFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: giving a link to another user takes it";
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
  put(path("target.txt"), "someone's file\n");
  fs::create_symlink(path("target.txt"), folder / "work.txt");
  ASSERT_EQ(::lchown(path("work.txt").c_str(), 4242, 4242), 0);
  ReportFiles files;
  files.add(path("work.txt"), kSize);
  EXPECT_EQ(files.create(RunLog{}),
            "cannot create the report file '" + path("work.txt") +
                "': it is a symbolic link of another user in a shared folder");
  EXPECT_EQ(contentsOf(path("target.txt")), "someone's file\n");
}

// ---------------------------------------------------------------------------
// A refused start

// The opens and reads of the files in a folder, as the kernel tells them.
class Watch {
 public:
  explicit Watch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
  }
  ~Watch() { ::close(fd_); }
  // The files of `names` that were opened.
  std::vector<std::string> opened(const std::vector<std::string>& names) {
    std::vector<std::string> found;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        const std::string name = event->len > 0 ? event->name : "";
        if (std::find(names.begin(), names.end(), name) != names.end()) found.push_back(name);
        at += sizeof(inotify_event) + event->len;
      }
    }
    return found;
  }

 private:
  int fd_;
};

TEST_F(ScratchFolder, ARefusedStartLeavesEveryFileAsItWasAndReadsNone) {
  put(path("old.txt"), "the work of an earlier run\n");
  put(path("write-only.txt"), "kept, though no one may read it\n");
  ASSERT_EQ(::chmod(path("write-only.txt").c_str(), 0200), 0);
  ReportFiles files;
  files.add(path("old.txt"), kSize);
  files.add(path("write-only.txt"), kSize);
  files.add(path("new.txt"), kState);
  files.add(path("none/state.txt"), kState);
  Watch watch(folder);
  EXPECT_EQ(files.create(RunLog{}), "cannot create the report file '" + path("none/state.txt") +
                                        "': No such file or directory");
  EXPECT_EQ(watch.opened({"old.txt", "write-only.txt"}), std::vector<std::string>{})
      << "a named file was opened";
  EXPECT_EQ(contentsOf(path("old.txt")), "the work of an earlier run\n");
  EXPECT_EQ(modeOf(path("write-only.txt")), 0200u);
  // Only root may read a write-only file: the test lets its owner read it
  // back, so it holds for any user.
  ASSERT_EQ(::chmod(path("write-only.txt").c_str(), 0600), 0);
  EXPECT_EQ(contentsOf(path("write-only.txt")), "kept, though no one may read it\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"old.txt", "write-only.txt"}));
}

// What a file is, as a refused start must leave it: the same file, its
// contents, mode, owner and times (the change time aside, which any rename
// of a file moves).
struct FileState {
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
  timespec modified{};
  timespec accessed{};
  std::string contents;
  bool operator==(const FileState& o) const {
    return inode == o.inode && mode == o.mode && owner == o.owner &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           accessed.tv_sec == o.accessed.tv_sec && accessed.tv_nsec == o.accessed.tv_nsec &&
           contents == o.contents;
  }
};

void PrintTo(const FileState& s, std::ostream* out) {
  *out << "inode " << s.inode << ", mode " << std::oct << s.mode << std::dec << ", modified "
       << s.modified.tv_sec << ", accessed " << s.accessed.tv_sec << ", \"" << s.contents << "\"";
}

FileState stateOf(const std::string& file) {
  struct stat info {};
  EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
  FileState state{info.st_ino, info.st_mode, info.st_uid, info.st_mtim, info.st_atim, {}};
  // Read without moving the access time (the owner may).
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOATIME | O_CLOEXEC);
  EXPECT_GE(fd, 0) << file;
  char buffer[256];
  for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    state.contents.append(buffer, static_cast<std::size_t>(n));
  }
  if (fd >= 0) ::close(fd);
  return state;
}

// An earlier file with times of its own, far from now.
void putOld(const std::string& file, const std::string& text, mode_t mode) {
  std::ofstream(file, std::ios::binary) << text;
  ASSERT_EQ(::chmod(file.c_str(), mode), 0);
  const timespec times[2] = {{1000000000, 111}, {1100000000, 222}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

class FailingRenames {
 public:
  explicit FailingRenames(int n, int times = 1) { failRenameForTesting(n, EBUSY, times); }
  ~FailingRenames() { failRenameForTesting(0, 0); }
};

// Two new names and three files to replace, in two folders: whichever
// rename fails, every file is as it was and no name is left behind; with
// none failing, the start succeeds.
TEST_F(ScratchFolder, ARenameThatFailsAtAnyStepLeavesEveryFileExactlyAsItWas) {
  fs::create_directory(folder / "sub");
  putOld(path("old.txt"), "the work of an earlier run\n", 0640);
  putOld(path("private.csv"), "kept for the owner alone\n", 0600);
  putOld(path("sub/old.html"), "<p>an earlier page</p>\n", 0644);
  const std::vector<std::string> existing = {path("old.txt"), path("private.csv"),
                                             path("sub/old.html")};
  std::vector<FileState> before;
  for (const std::string& file : existing) before.push_back(stateOf(file));
  const std::vector<std::string> namesBefore = names();
  const std::vector<std::string> subBefore = names(folder / "sub");
  int refused = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE("rename " + std::to_string(k) + " fails");
    ReportFiles files;
    files.add(path("old.txt"), kSize);
    files.add(path("new.txt"), kState);
    files.add(path("private.csv"), kSize);
    files.add(path("sub/new.txt"), kState);
    files.add(path("sub/old.html"), kSize);
    std::optional<std::string> refusal;
    {
      const FailingRenames failing(k);
      refusal = files.create(RunLog{});
    }
    if (!refusal) break;
    ++refused;
    EXPECT_NE(refusal->find("Device or resource busy"), std::string::npos) << *refusal;
    for (std::size_t n = 0; n < existing.size(); ++n) {
      EXPECT_EQ(stateOf(existing[n]), before[n]) << existing[n];
    }
    EXPECT_EQ(names(), namesBefore);
    EXPECT_EQ(names(folder / "sub"), subBefore);
    ASSERT_LT(k, 50) << "the start never succeeded";
  }
  EXPECT_EQ(refused, 5) << "each of the five renames failed once";
  EXPECT_EQ(contentsOf(path("old.txt")), "0\n");
  EXPECT_EQ(contentsOf(path("sub/new.txt")), "open\n");
  EXPECT_EQ(modeOf(path("private.csv")), 0600u);
  EXPECT_EQ(names(), (std::vector<std::string>{"new.txt", "old.txt", "private.csv", "sub"}));
  EXPECT_EQ(names(folder / "sub"), (std::vector<std::string>{"new.txt", "old.html"}));
}

// Where even the putting back fails, the earlier version is kept under a
// name of its own, said in the refusal, and no later start removes it as a
// stale temporary.
TEST_F(ScratchFolder, AnEarlierVersionThatCannotBePutBackIsKeptForGood) {
  putOld(path("old.txt"), "the work of an earlier run\n", 0640);
  putOld(path("private.csv"), "kept for the owner alone\n", 0600);
  const auto start = [&] {
    ReportFiles files;
    files.add(path("old.txt"), kSize);
    files.add(path("private.csv"), kSize);
    return files.create(RunLog{});
  };
  std::optional<std::string> refusal;
  {
    // The second file's rename fails, then the first one's way back.
    const FailingRenames failing(2, 2);
    refusal = start();
  }
  ASSERT_TRUE(refusal);
  std::vector<std::string> earlier;
  for (const std::string& name : names()) {
    if (name.starts_with("old.txt.magcircuit-earlier-")) earlier.push_back(name);
  }
  ASSERT_EQ(earlier.size(), 1u) << *refusal;
  EXPECT_NE(refusal->find(earlier.front()), std::string::npos) << *refusal;
  EXPECT_EQ(contentsOf(path(earlier.front())), "the work of an earlier run\n");
  EXPECT_EQ(contentsOf(path("private.csv")), "kept for the owner alone\n");
  ASSERT_EQ(start(), std::nullopt);
  EXPECT_EQ(contentsOf(path(earlier.front())), "the work of an earlier run\n");
}

// ---------------------------------------------------------------------------
// Temporaries a killed run left

TEST_F(ScratchFolder, AStartRemovesOnlyTheStaleTemporariesOfItsOwnFiles) {
  put(path("work.txt"), "an earlier run\n");
  const std::vector<std::string> kept = {
      ".work.txt.magcircuit-Live12",   // held by a live run, below
      ".work.txt.magcircuit-AbC12",    // not the program's pattern
      ".other.txt.magcircuit-AbC123",  // another file's
      "work.txt.magcircuit-AbC123",
  };
  for (const std::string& name : kept) put(path(name), "");
  put(path(".work.txt.magcircuit-AbC123"), "left by a killed run");
  put(path(".work.txt.magcircuit-zz99ZZ"), "");
  const int live = ::open(path(kept[0]).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  ReportFiles files;
  files.add(path("work.txt"), kSize);
  ASSERT_EQ(files.create(RunLog{}), std::nullopt);
  ::close(live);
  std::vector<std::string> expected = kept;
  expected.push_back("work.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(), expected);
}

// A path of the longest length the system takes: the temporary beside the
// file has a longer one, which only a name relative to the folder allows.
TEST_F(ScratchFolder, APathOfTheLongestLengthTakesAReport) {
  std::string longest = folder.string();
  while (longest.size() + 1 + 201 < PATH_MAX - 1) {
    longest += "/" + std::string(200, 'f');
    ASSERT_EQ(::mkdir(longest.c_str(), 0700), 0) << std::strerror(errno);
  }
  longest += "/" + std::string(PATH_MAX - 2 - longest.size(), 'w');
  ASSERT_EQ(longest.size(), static_cast<std::size_t>(PATH_MAX - 1));
  ReportFiles files;
  files.add(longest, kSize);
  ASSERT_EQ(files.create(RunLog{}), std::nullopt);
  RunLog log;
  log.calculations.emplace_back();
  files.write(log);
  files.finish();
  EXPECT_TRUE(files.failures().empty()) << files.failures().front();
  EXPECT_EQ(contentsOf(longest), "1\n");
}

// ---------------------------------------------------------------------------
// Two names of one file

TEST_F(ScratchFolder, TwoNamesOfOneFileAreRefused) {
  put(path("work.txt"), "kept\n");
  fs::create_symlink("work.txt", folder / "link.txt");
  ReportFiles files;
  files.add(path("work.txt"), kSize);
  files.add(path("link.txt"), kState);
  EXPECT_EQ(files.create(RunLog{}), "cannot create the report file '" + path("link.txt") +
                                        "': it is the same file as '" + path("work.txt") + "'");
  EXPECT_EQ(contentsOf(path("work.txt")), "kept\n");
}

// Two new names in one folder under two spellings: only once they are made
// can they show to be one; nothing of them stays.
TEST_F(ScratchFolder, TwoNewNamesOfOneFileAreRefusedAndRemoved) {
  fs::create_directory(folder / "real");
  fs::create_directory_symlink("real", folder / "alias");
  put(path("kept.txt"), "an earlier run\n");
  ReportFiles files;
  files.add(path("kept.txt"), kSize);
  files.add(path("real/work.txt"), kSize);
  files.add(path("alias/work.txt"), kState);
  EXPECT_EQ(files.create(RunLog{}), "cannot create the report file '" + path("alias/work.txt") +
                                        "': it is the same file as '" + path("real/work.txt") +
                                        "'");
  EXPECT_EQ(names(folder / "real"), std::vector<std::string>{});
  EXPECT_EQ(contentsOf(path("kept.txt")), "an earlier run\n") << "replaced before the check";
}

// ---------------------------------------------------------------------------
// Modes

class Umask {
 public:
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST_F(ScratchFolder, ANewFileGetsWhatTheUmaskLeavesAndAReplacedOneItsPermissionsOnly) {
  put(path("special.txt"), "old\n");
  ASSERT_EQ(::chmod(path("special.txt").c_str(), 06750), 0);
  ASSERT_EQ(modeOf(path("special.txt")), 06750u) << "set-user-ID and set-group-ID taken";
  for (mode_t mask : {022u, 077u, 0u}) {
    const Umask umask(mask);
    fs::remove(folder / "new.txt");
    ReportFiles files;
    files.add(path("new.txt"), kSize);
    files.add(path("special.txt"), kSize);
    ASSERT_EQ(files.create(RunLog{}), std::nullopt);
    files.write(RunLog{});
    files.finish();
    EXPECT_EQ(modeOf(path("new.txt")), 0666u & ~mask) << std::oct << mask;
    EXPECT_EQ(modeOf(path("special.txt")), 0750u) << std::oct << mask;
  }
}

// ---------------------------------------------------------------------------
// Temporary files a signal leaves

TEST_F(ScratchFolder, RememberedTemporariesAreRemovedAndForgottenOnesKept) {
  put(path("a"), "");
  put(path("b"), "");
  const int a = rememberTemporary(path("a"));
  const int b = rememberTemporary(path("b"));
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  forgetTemporary(b);
  removeRememberedTemporaries();
  forgetTemporary(a);
  EXPECT_EQ(names(), std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace magcircuit
#endif
