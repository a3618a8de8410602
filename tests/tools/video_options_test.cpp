#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "option_refusals.h"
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
    int32_t Scale; // ClipScale: 2 for MP4 and WebM, 1 for a GIF, unless asked
  };
  for (const TRow& row : {TRow{{"--video", "a.mp4"}, VideoFrames, VideoEvery, 30, 300, 2},
                          TRow{{"--video=a.GIF", "--fps", "50"}, VideoFrames, VideoEvery, 50, 300, 1},
                          TRow{{"--every", "7", "--video", "a.webm", "--fps=240"}, VideoFrames, 7, 240, 1715, 2},
                          TRow{{"--video", "a.mp4", "--frames", "81", "--every", "40"}, 81, 40, 30, 3, 2},
                          TRow{{"--video", "a.mp4", "--frames", "1", "--video-scale", "1"}, 1, VideoEvery, 30, 1, 1},
                          TRow{{"--video-scale=3", "--video", "a.gif"}, VideoFrames, VideoEvery, 30, 300, 3},
                          TRow{{"--video-scale=4", "--video", "a.mp4"}, VideoFrames, VideoEvery, 30, 300, 4}}) {
    std::string error;
    const std::optional<TCommandLine> options = ParseCommandLine(row.Args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->Trace.Frames, row.Frames);
    EXPECT_EQ(options->Trace.Every, row.Every);
    EXPECT_EQ(options->Video.Fps, row.Fps);
    EXPECT_EQ(ClipPictureCount(options->Trace), row.Pictures);
    EXPECT_EQ(ClipScale(options->Video), row.Scale);
  }
  // Without --video the trace keeps its own defaults.
  std::string error;
  const std::optional<TCommandLine> trace = ParseCommandLine(std::vector<const char*>{}, error);
  EXPECT_EQ(trace->Trace.Every, 1);
  EXPECT_EQ(trace->Trace.Frames, 3334);
  EXPECT_TRUE(trace->Video.File.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Video, OptionsRefuse,
    testing::Values(
        TRefusal{{"--video", "a.mp4", "--video-scale", "0"},
                 "fizeau-trace: --video-scale takes an integer from 1 to 4, not '0'"},
        TRefusal{{"--video", "a.gif", "--video-scale=5"},
                 "fizeau-trace: --video-scale takes an integer from 1 to 4, not '5'"},
        TRefusal{{"--video-scale", "2"}, "fizeau-trace: --video-scale works only with --video"},
        TRefusal{{"--video", "a.webm", "--video-scale", "3"},
                 "fizeau-trace: --video-scale of an MP4 or WebM clip is 1, 2 or 4 (its colour covers 2 x 2 pixels), "
                 "not 3"},
        TRefusal{{"--fps", "30"}, "fizeau-trace: --fps works only with --video"}),
    RefusalName);

} // namespace
