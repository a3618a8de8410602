// The one writer on every system, Windows included: a file replaced in a
// folder whose name holds letters of several scripts and read back, the
// refusals that every system shares, and a discard that leaves the old
// target and no temporary file.
#include "tools/output/atomic_file.h"
#include "tools/output/utf8_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class AtomicFileNames : public testing::Test {
protected:
  void SetUp() override {
    Folder = fs::path(testing::TempDir()) / ("atomic_file_names_" + std::to_string(std::random_device()())) /
             PathFromUtf8("Bilder-Grüße-Ελληνικά-日本語");
    fs::create_directories(Folder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(Folder / PathFromUtf8("schreibgeschützt.ppm"), fs::perms::owner_write, fs::perm_options::add,
                    ignored);
    fs::remove_all(Folder.parent_path(), ignored);
  }

  // The UTF-8 path of `name` in the test's folder.
  std::string Path(const std::string& name) const { return Utf8FromPath(Folder / PathFromUtf8(name)); }

  // The UTF-8 names in the test's folder.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder)) {
      names.push_back(Utf8FromPath(entry.path().filename()));
    }
    return names;
  }

  fs::path Folder;
};

std::string Read(const std::string& path) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& text) { std::ofstream(PathFromUtf8(path), std::ios::binary) << text; }

TEST_F(AtomicFileNames, ReplacesAnExistingFileAndTheBytesReadBack) {
  const std::string target = Path("Schnappschuss-ü.ppm");
  Put(target, "an older, longer picture that is to be replaced\n");
  // Every byte value, \n and \r\n among them: nothing may be translated.
  std::string bytes = "P6\n16 16\n255\n";
  for (int i = 0; i < 768; ++i) {
    bytes += static_cast<char>(i % 256);
  }
  bytes += "\r\n\n\r";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target, bytes, error)) << error;
  EXPECT_EQ(Read(target), bytes);
  EXPECT_EQ(Names(), std::vector<std::string>{"Schnappschuss-ü.ppm"});
}

TEST_F(AtomicFileNames, DiscardLeavesTheOldTargetAndNoTemporaryFile) {
  const std::string target = Path("Bild-ω.ppm");
  Put(target, "old");
  std::string error;
  {
    TAtomicFile file;
    ASSERT_TRUE(file.Open(target, error)) << error;
    ASSERT_TRUE(file.Write("new", error)) << error;
    EXPECT_EQ(Names().size(), 2u);
  }
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"Bild-ω.ppm"});
}

TEST_F(AtomicFileNames, RefusesWhatNoSystemWrites) {
  fs::create_directory(Folder / PathFromUtf8("Ordner-é"));
  Put(Path("schreibgeschützt.ppm"), "keep");
  fs::permissions(Folder / PathFromUtf8("schreibgeschützt.ppm"), fs::perms::owner_write | fs::perms::group_write |
                  fs::perms::others_write, fs::perm_options::remove);
  const struct {
    std::string Name;
    TTargetFault Fault;
  } cases[] = {
      {"Ordner-é", TTargetFault::IsFolder},
      {"schreibgeschützt.ppm", TTargetFault::ReadOnlyFile},
      {"fehlt-ß/bild.ppm", TTargetFault::NoFolder},
      {std::string(300, 'a') + ".ppm", TTargetFault::System},
  };
  for (const auto& row : cases) {
    const std::string target = Path(row.Name);
    EXPECT_EQ(CheckTarget(target).Fault, row.Fault) << row.Name;
    std::string error;
    TAtomicFile file;
    EXPECT_FALSE(file.Open(target, error)) << row.Name;
    EXPECT_FALSE(error.empty()) << row.Name;
  }
  EXPECT_EQ(Read(Path("schreibgeschützt.ppm")), "keep");
  EXPECT_EQ(Names().size(), 2u);
}

} // namespace
