#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/cli/command_line.h"
#include "tools/video/video_options.h"

namespace {

// The pictures of a clip: every S-th of the K frames, the first one included.
TEST(VideoOptions, FillTheClipsDefaultsAndCountPictures) {
  struct TRow {
    std::vector<const char*> Args;
    int64_t Frames;
    int64_t Every;
    int32_t Fps;
    int64_t Pictures;
  };
  for (const TRow& row : {TRow{{"--video", "a.mp4"}, VideoFrames, VideoEvery, 30, 300},
                          TRow{{"--video=a.GIF", "--fps", "50"}, VideoFrames, VideoEvery, 50, 300},
                          TRow{{"--every", "7", "--video", "a.webm", "--fps=240"}, VideoFrames, 7, 240, 1715},
                          TRow{{"--video", "a.mp4", "--frames", "81", "--every", "40"}, 81, 40, 30, 3},
                          TRow{{"--video", "a.mp4", "--frames", "1"}, 1, VideoEvery, 30, 1}}) {
    std::string error;
    const std::optional<TCommandLine> options = ParseCommandLine(row.Args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->Trace.Frames, row.Frames);
    EXPECT_EQ(options->Trace.Every, row.Every);
    EXPECT_EQ(options->Video.Fps, row.Fps);
    EXPECT_EQ(ClipPictureCount(options->Trace), row.Pictures);
  }
  // Without --video the trace keeps its own defaults.
  std::string error;
  const std::optional<TCommandLine> trace = ParseCommandLine(std::vector<const char*>{}, error);
  EXPECT_EQ(trace->Trace.Every, 1);
  EXPECT_EQ(trace->Trace.Frames, 3334);
  EXPECT_TRUE(trace->Video.File.empty());
}

} // namespace
