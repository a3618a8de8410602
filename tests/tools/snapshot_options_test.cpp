#include <gtest/gtest.h>

#include <vector>

#include "trace_options.h"

namespace {

std::optional<TTraceOptions> Parse(std::vector<const char*> args, std::string& error) {
  return ParseTraceOptions(args, error);
}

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

struct TBadSnapshot {
  std::vector<const char*> Args;
  const char* Message;
};

void PrintTo(const TBadSnapshot& row, std::ostream* out) {
  for (const char* arg : row.Args) {
    *out << (arg == row.Args.front() ? "" : " ") << arg;
  }
}

class SnapshotOptionsReject : public testing::TestWithParam<TBadSnapshot> {};

TEST_P(SnapshotOptionsReject, WithOneLine) {
  std::string error;
  EXPECT_FALSE(Parse(GetParam().Args, error));
  EXPECT_EQ(error, GetParam().Message);
}

#define SNAPSHOT_TAKES "fizeau-trace: --snapshot takes FRAME:FILE, a frame number and a file name ending in .png or .ppm"

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotOptionsReject,
    testing::Values(
        TBadSnapshot{{"--snapshot"},
                     "fizeau-trace: --snapshot needs a value: FRAME:FILE, a frame number and a file name ending in "
                     ".png or .ppm"},
        TBadSnapshot{{"--snapshot", "5"}, SNAPSHOT_TAKES ", not '5'"},
        TBadSnapshot{{"--snapshot", "a.png"}, SNAPSHOT_TAKES ", not 'a.png'"},
        TBadSnapshot{{"--snapshot", ":a.png"}, SNAPSHOT_TAKES ", not ':a.png'"},
        TBadSnapshot{{"--snapshot", "-1:a.png"}, SNAPSHOT_TAKES ", not '-1:a.png'"},
        TBadSnapshot{{"--snapshot", "0:"}, SNAPSHOT_TAKES ", not '0:'"},
        TBadSnapshot{{"--snapshot", "0:a.jpg"}, SNAPSHOT_TAKES ", not '0:a.jpg'"},
        TBadSnapshot{{"--snapshot", "0:png"}, SNAPSHOT_TAKES ", not '0:png'"},
        TBadSnapshot{{"--snapshot", "3334:a.png"},
                     "fizeau-trace: --snapshot frame 3334 is outside the run (frames 0 to 3333)"},
        TBadSnapshot{{"--frames", "1", "--snapshot", "1:a.png"},
                     "fizeau-trace: --snapshot frame 1 is outside the run (frames 0 to 0)"},
        TBadSnapshot{{"--snapshot", "0:a.png", "--first-frame", "1"},
                     "fizeau-trace: --snapshot frame 0 is outside the run (frames 1 to 3334)"},
        TBadSnapshot{{"--measure", "--snapshot", "0:a.png"},
                     "fizeau-trace: --snapshot is an option of the trace and cannot be used with --measure"}));

} // namespace
