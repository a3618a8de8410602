#include "video_options.h"

#include <algorithm>

#include "output_file.h"
#include "trace_options.h"

namespace {

constexpr std::string_view VideoAccepts = "a file name ending in .mp4, .webm or .gif";
constexpr std::string_view FpsAccepts = "an integer from 1 to 240";

bool Given(const TTraceOptions& options, std::string_view name) {
  return std::find(options.GivenOptions.begin(), options.GivenOptions.end(), name) != options.GivenOptions.end();
}

} // namespace

std::optional<TVideoFormat> VideoFormatOf(std::string_view file) {
  for (const auto& [ending, format] : {std::pair{std::string_view(".mp4"), TVideoFormat::Mp4},
                                       std::pair{std::string_view(".webm"), TVideoFormat::WebM},
                                       std::pair{std::string_view(".gif"), TVideoFormat::Gif}}) {
    if (IsFileNameEndingIn(file, ending)) {
      return format;
    }
  }
  return std::nullopt;
}

bool IsVideoOption(std::string_view name) { return name == "--video" || name == "--fps"; }

std::string_view VideoOptionAccepts(std::string_view name) { return name == "--video" ? VideoAccepts : FpsAccepts; }

bool ParseVideoOption(std::string_view name, std::string_view value, TVideoRequest& video, std::string& error) {
  if (name == "--video") {
    if (!VideoFormatOf(value)) {
      error = "fizeau-trace: --video takes " + std::string(VideoAccepts) + ", not " + QuotedArgument(value);
      return false;
    }
    video.File = value;
    return true;
  }
  const std::optional<int64_t> fps = ParseBoundedInteger(value, 1, 240);
  if (!fps) {
    error = "fizeau-trace: --fps takes " + std::string(FpsAccepts) + ", not " + QuotedArgument(value);
    return false;
  }
  video.Fps = static_cast<int32_t>(*fps);
  return true;
}

bool CheckVideoOptions(TTraceOptions& options, std::string& error) {
  if (options.Video.File.empty()) {
    if (Given(options, "--fps")) {
      error = "fizeau-trace: --fps works only with --video";
      return false;
    }
    return true;
  }
  for (const std::string_view other : {"--snapshot", "--measure"}) {
    if (Given(options, other)) {
      error = "fizeau-trace: --video cannot be used with " + std::string(other);
      return false;
    }
  }
  if (*VideoFormatOf(options.Video.File) == TVideoFormat::Gif && options.Video.Fps > MaxGifFps) {
    error = "fizeau-trace: --fps of a GIF is at most " + std::to_string(MaxGifFps) +
            " (its pictures last whole hundredths of a second, at least 2), not " + std::to_string(options.Video.Fps);
    return false;
  }
  if (!Given(options, "--every")) {
    options.Every = VideoEvery;
  }
  if (!Given(options, "--frames")) {
    options.Frames = VideoFrames;
  }
  return true;
}
