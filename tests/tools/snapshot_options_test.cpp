#include <gtest/gtest.h>

#include <vector>

#include "option_refusals.h"
#include "tools/picture/labelled_picture.h"
#include "tools/output/output_file.h"

namespace {

TEST(SnapshotOptions, RepeatableInTheOrderGivenAtTheEdgesOfTheRun) {
  std::string error;
  const auto options = Parse({"--first-frame", "1", "--snapshot", "3334:last.PNG", "--frames", "3334",
                              "--snapshot=1:first.ppm", "--snapshot", "1:dir/with:colon.png"},
                             error);
  ASSERT_TRUE(options) << error;
  ASSERT_EQ(options->Snapshots.size(), 3u);
  EXPECT_EQ(options->Snapshots[0].Frame, 3334);
  EXPECT_EQ(options->Snapshots[0].File, "last.PNG");
  EXPECT_EQ(options->Snapshots[1].Frame, 1);
  EXPECT_EQ(options->Snapshots[1].File, "first.ppm");
  EXPECT_EQ(options->Snapshots[2].File, "dir/with:colon.png");
  EXPECT_TRUE(Parse({}, error)->Snapshots.empty());
}

// The name needs something before its ending, after the last folder
// separator of the system: a backslash is one on Windows only.
TEST(SnapshotOptions, FileNameAfterTheLastFolder) {
#ifdef _WIN32
  const bool windows = true;
#else
  const bool windows = false;
#endif
  const struct {
    const char* Path;
    bool Named;
  } cases[] = {{"a.ppm", true}, {"dir/a.PPM", true}, {".ppm", false}, {"dir/.ppm", false},
               {"dir\\a.ppm", true}, {"dir\\.ppm", !windows}, {"C:\\Bilder\\.ppm", !windows}};
  for (const auto& row : cases) {
    EXPECT_EQ(IsFileNameEndingIn(row.Path, ".ppm"), row.Named) << row.Path;
  }
}

#define SNAPSHOT_TAKES "fizeau-trace: --snapshot takes FRAME:FILE, a frame number and a file name ending in .png or .ppm"

INSTANTIATE_TEST_SUITE_P(
    Snapshot, OptionsRefuse,
    testing::Values(
        TRefusal{{"--snapshot"},
                     "fizeau-trace: --snapshot needs a value: FRAME:FILE, a frame number and a file name ending in "
                     ".png or .ppm"},
        TRefusal{{"--snapshot", "5"}, SNAPSHOT_TAKES ", not '5'"},
        TRefusal{{"--snapshot", "a.png"}, SNAPSHOT_TAKES ", not 'a.png'"},
        TRefusal{{"--snapshot", ":a.png"}, SNAPSHOT_TAKES ", not ':a.png'"},
        TRefusal{{"--snapshot", "-1:a.png"}, SNAPSHOT_TAKES ", not '-1:a.png'"},
        TRefusal{{"--snapshot", "0:"}, SNAPSHOT_TAKES ", not '0:'"},
        TRefusal{{"--snapshot", "0:a.jpg"}, SNAPSHOT_TAKES ", not '0:a.jpg'"},
        TRefusal{{"--snapshot", "0:png"}, SNAPSHOT_TAKES ", not '0:png'"},
        // The name needs something before its ending, as --plot's does.
        TRefusal{{"--snapshot", "0:.png"}, SNAPSHOT_TAKES ", not '0:.png'"},
        TRefusal{{"--snapshot", "0:dir/.PPM"}, SNAPSHOT_TAKES ", not '0:dir/.PPM'"},
        TRefusal{{"--snapshot", "3334:a.png"},
                     "fizeau-trace: --snapshot frame 3334 is outside the run (frames 0 to 3333)"},
        TRefusal{{"--frames", "1", "--snapshot", "1:a.png"},
                     "fizeau-trace: --snapshot frame 1 is outside the run (frames 0 to 0)"},
        TRefusal{{"--snapshot", "0:a.png", "--first-frame", "1"},
                     "fizeau-trace: --snapshot frame 0 is outside the run (frames 1 to 3334)"},
        TRefusal{{"--measure", "--snapshot", "0:a.png"},
                     "fizeau-trace: --snapshot is an option of the trace and cannot be used with --measure"},
        TRefusal{{"--labels"},
                     "fizeau-trace: --labels works only with --snapshot or --video (it labels their pictures)"},
        TRefusal{{"--measure", "--labels"},
                     "fizeau-trace: --labels works only with --snapshot or --video (it labels their pictures)"},
        TRefusal{{"--labels=yes", "--snapshot", "0:a.png"}, "fizeau-trace: --labels takes no value"}),
    RefusalName);

// --labels labels the pictures of --snapshot and --video where Qt draws its
// text; a build without Qt refuses it before the run.
TEST(LabelsOption, WithPicturesWhereQtDrawsTheText) {
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--labels", "--snapshot", "0:a.ppm"}, {"--video", "a.gif", "--labels"}}) {
    std::string error;
    const auto options = Parse(args, error);
    if (CanDrawLabels()) {
      ASSERT_TRUE(options) << error;
      EXPECT_TRUE(options->Labels);
    } else {
      EXPECT_FALSE(options);
      EXPECT_EQ(error, "fizeau-trace: --labels needs the build with Qt, which draws the labels' text; this one has none");
    }
  }
  std::string error;
  EXPECT_FALSE(Parse({"--snapshot", "0:a.ppm"}, error)->Labels);
}

} // namespace
