// The one writer of fizeau-trace's files: which targets it takes and
// refuses, the modes it gives, and that a failure, a discard or a signal
// leaves the old target as it was and no temporary file behind.
#include "tools/output/atomic_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class AtomicFile : public testing::Test {
protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    Folder = fs::path(testing::TempDir()) /
             ("atomic_file_test_" + std::to_string(getpid()) + "_" + test->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    PreviousMask = umask(022);
  }
  void TearDown() override {
    umask(PreviousMask);
    // Read-only folders inside are made writable again to be removed.
    for (const auto& entry : fs::recursive_directory_iterator(Folder)) {
      if (!entry.is_symlink() && entry.is_directory()) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
      }
    }
    fs::remove_all(Folder);
  }

  std::string Path(const std::string& name) const { return (Folder / name).string(); }

  // The names in `folder` (default: the test's folder), sorted.
  std::set<std::string> Names(const fs::path& folder = {}) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? Folder : folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  fs::path Folder;
  mode_t PreviousMask = 0;
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// Targets that are refused before anything is made, each with its fault:
// the folder is left exactly as it was, an existing file untouched.
TEST_F(AtomicFile, RefusesTargetsThatCannotBeWritten) {
  Put(Path("read-only.png"), "old", 0444);
  fs::create_directory(Folder / "taken.png");
  fs::create_directory(Folder / "locked");
  chmod(Path("locked").c_str(), 0555);
  Put(Path("plain"), "old", 0644);
  mkfifo(Path("pipe.ppm").c_str(), 0644);
  fs::create_symlink("loop-b", Folder / "loop-a");
  fs::create_symlink("loop-a", Folder / "loop-b");
  struct TRow {
    const char* Name;
    std::string Target;
    TTargetFault Fault;
    std::string Cause;
  };
  const std::vector<TRow> rows = {
      {"ReadOnlyFile", Path("read-only.png"), TTargetFault::ReadOnlyFile, "the file is read-only"},
      {"FolderOfThatName", Path("taken.png"), TTargetFault::IsFolder, "it is a directory"},
      {"MissingFolder", Path("missing/a.png"), TTargetFault::NoFolder, "No such file or directory"},
      {"FileAsFolder", Path("plain/a.png"), TTargetFault::NoFolder, "Not a directory"},
      {"ReadOnlyFolder", Path("locked/a.png"), TTargetFault::ReadOnlyFolder, "the directory is read-only"},
      {"Pipe", Path("pipe.ppm"), TTargetFault::NotAFile, "it is not a regular file"},
      {"NameTooLong", Path(std::string(252, 'n') + ".png"), TTargetFault::System, "File name too long"},
      {"LinkLoop", Path("loop-a"), TTargetFault::System, "Too many levels of symbolic links"},
      {"Empty", "", TTargetFault::System, "No such file or directory"},
  };
  const std::set<std::string> before = Names();
  for (const TRow& row : rows) {
    const TTargetCheck check = CheckTarget(row.Target);
    EXPECT_EQ(check.Fault, row.Fault) << row.Name;
    EXPECT_EQ(check.Cause, row.Cause) << row.Name;
    TAtomicFile file;
    std::string error;
    EXPECT_FALSE(file.Open(row.Target, error)) << row.Name;
    EXPECT_EQ(error, row.Cause) << row.Name;
    EXPECT_TRUE(file.TemporaryPath().empty()) << row.Name;
    EXPECT_FALSE(WriteFileAtomically(row.Target, "new", error)) << row.Name;
  }
  EXPECT_EQ(CheckTarget(Path("missing/a.png")).Folder, Path("missing"));
  EXPECT_EQ(CheckTarget("a.png").Folder, ".");
  EXPECT_EQ(Names(), before);
  EXPECT_TRUE(Names(Folder / "locked").empty());
  EXPECT_EQ(Read(Path("read-only.png")), "old");
  EXPECT_EQ(ModeOf(Path("read-only.png")), 0444u);
}

// Targets that are written: the new bytes in place, the mode a new file gets
// from the umask or the replaced file's permission bits without set-ID bits,
// and nothing else left in the folder.
TEST_F(AtomicFile, WritesWithTheRightMode) {
  struct TRow {
    const char* Name;
    mode_t Umask;
    int OldMode; // -1: no file yet
    mode_t Mode;
  };
  const std::vector<TRow> rows = {
      {"NewUmask022", 022, -1, 0644},          {"NewUmask077", 077, -1, 0600},
      {"NewUmask002", 002, -1, 0664},          {"Replaced0640", 022, 0640, 0640},
      {"ReplacedWithUmask077", 077, 0664, 0664}, {"ReplacedSetIds", 022, 06755, 0755},
      {"ReplacedSticky", 022, 01644, 0644},
  };
  for (const TRow& row : rows) {
    const std::string target = Path(std::string(row.Name) + ".ppm");
    if (row.OldMode >= 0) {
      Put(target, "old", static_cast<mode_t>(row.OldMode));
    }
    umask(row.Umask);
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(target, "new bytes", error)) << row.Name << ": " << error;
    umask(022);
    EXPECT_EQ(Read(target), "new bytes") << row.Name;
    EXPECT_EQ(ModeOf(target), row.Mode) << row.Name;
  }
  EXPECT_EQ(Names().size(), rows.size());
}

// A name near the system's limit works: the temporary file's name is short
// and sits beside the target.
TEST_F(AtomicFile, TakesLongNames) {
  const std::string target = Path(std::string(251, 'x') + ".png");
  TAtomicFile file;
  std::string error;
  ASSERT_TRUE(file.Open(target, error)) << error;
  const fs::path temporary(file.TemporaryPath());
  EXPECT_EQ(temporary.parent_path(), Folder);
  EXPECT_LE(temporary.filename().string().size(), 20u);
  EXPECT_TRUE(fs::is_regular_file(temporary));
  ASSERT_TRUE(file.Write("long", error));
  ASSERT_TRUE(file.Commit(error)) << error;
  EXPECT_EQ(Read(target), "long");
  EXPECT_EQ(Names(), std::set<std::string>{fs::path(target).filename().string()});
}

// A link stays a link: the file it leads to is replaced, or made when it
// does not exist yet.
TEST_F(AtomicFile, ReplacesTheFileALinkLeadsTo) {
  fs::create_directory(Folder / "real");
  Put(Path("real/picture.png"), "old", 0640);
  fs::create_symlink("real/picture.png", Folder / "link.png");
  fs::create_symlink(Folder / "real" / "new.png", Folder / "dangling.png");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(Path("link.png"), "through", error)) << error;
  ASSERT_TRUE(WriteFileAtomically(Path("dangling.png"), "made", error)) << error;
  EXPECT_TRUE(fs::is_symlink(Folder / "link.png"));
  EXPECT_EQ(Read(Path("real/picture.png")), "through");
  EXPECT_EQ(ModeOf(Path("real/picture.png")), 0640u);
  EXPECT_EQ(Read(Path("real/new.png")), "made");
  EXPECT_EQ(Names(Folder / "real"), (std::set<std::string>{"new.png", "picture.png"}));
}

// Without a commit (a discard, an early return, a writer's own I/O that is
// never committed) the old target stays and the temporary file goes.
TEST_F(AtomicFile, LeavesTheOldTargetUnlessCommitted) {
  const std::string target = Path("clip.mp4");
  Put(target, "old", 0644);
  std::string error;
  {
    TAtomicFile file;
    ASSERT_TRUE(file.Open(target, error)) << error;
    ASSERT_TRUE(file.Write("half", error));
    EXPECT_EQ(Names().size(), 2u);
  }
  TAtomicFile file;
  ASSERT_TRUE(file.Open(target, error)) << error;
  // A writer with its own I/O writes the temporary file by name.
  std::FILE* own = std::fopen(file.TemporaryPath().c_str(), "wb");
  ASSERT_NE(own, nullptr);
  std::fputs("own", own);
  std::fclose(own);
  file.Discard();
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"clip.mp4"});
  // The same, committed, is in place; a second commit has nothing to do.
  ASSERT_TRUE(file.Open(target, error)) << error;
  own = std::fopen(file.TemporaryPath().c_str(), "wb");
  ASSERT_NE(own, nullptr);
  std::fputs("own", own);
  std::fclose(own);
  ASSERT_TRUE(file.Commit(error)) << error;
  EXPECT_EQ(Read(target), "own");
  EXPECT_FALSE(file.Commit(error));
  EXPECT_FALSE(file.Write("more", error));
  EXPECT_EQ(Names(), std::set<std::string>{"clip.mp4"});
}

// Runs `child` in a forked process and returns its wait status.
template <typename TChild> int RunForked(TChild child) {
  const pid_t pid = fork();
  if (pid == 0) {
    child();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// A write that fails (past a file-size limit, which then fails the write
// instead of killing the process) leaves the old target and no temporary file.
TEST_F(AtomicFile, FailedWriteLeavesTheOldTarget) {
  const std::string target = Path("picture.ppm");
  Put(target, "old", 0644);
  const int status = RunForked([&] {
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool written = WriteFileAtomically(target, std::string(100000, 'p'), error);
    _exit(!written && error == "File too large" ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"picture.ppm"});
}

// Each of the four signals removes the open temporary files and ends the
// process by that signal; the old targets stay. One that was ignored before
// stays ignored, and the file is written.
TEST_F(AtomicFile, SignalsRemoveTheTemporaryFiles) {
  Put(Path("a.gif"), "old", 0644);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const int status = RunForked([&] {
      std::string error;
      TAtomicFile first;
      TAtomicFile second;
      if (!first.Open(Path("a.gif"), error) || !first.Write("new", error) || !second.Open(Path("b.webm"), error)) {
        _exit(3);
      }
      raise(number);
      _exit(4);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << number << ": status " << status;
    EXPECT_EQ(WTERMSIG(status), number);
    EXPECT_EQ(Names(), std::set<std::string>{"a.gif"}) << number;
  }
  EXPECT_EQ(Read(Path("a.gif")), "old");

  const int status = RunForked([&] {
    signal(SIGHUP, SIG_IGN);
    std::string error;
    TAtomicFile file;
    if (!file.Open(Path("a.gif"), error) || !file.Write("kept", error)) {
      _exit(3);
    }
    raise(SIGHUP);
    _exit(file.Commit(error) ? 0 : 5);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(Path("a.gif")), "kept");
}

// A signal at any moment of a busy writer (making, writing, committing and
// discarding files in a loop) leaves no temporary file and a whole target.
TEST_F(AtomicFile, SignalAtAnyMomentLeavesNoTemporaryFile) {
  const std::string target = Path("busy.png");
  const std::string whole(1000, 'w');
  Put(target, whole, 0644);
  for (int trial = 0; trial < 100; ++trial) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      std::string error;
      for (long round = 0;; ++round) {
        TAtomicFile file;
        if (!file.Open(target, error) || !file.Write(whole, error)) {
          _exit(3);
        }
        if (round == 0) {
          (void)!write(ready[1], "r", 1);
        }
        if (round % 16 == 0 && !file.Commit(error)) {
          _exit(4);
        }
      }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    usleep(static_cast<useconds_t>(trial * 137 % 2000));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": status " << status;
    ASSERT_EQ(Names(), std::set<std::string>{"busy.png"}) << "trial " << trial;
    ASSERT_EQ(Read(target), whole) << "trial " << trial;
  }
}

} // namespace
