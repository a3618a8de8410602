#include "video_command.h"

#include <unistd.h>

#include <cstdio>

#include "tools/output/output_file.h"
#include "tools/common/progress_line.h"
#include "render/headless_scene.h"
#include "tools/picture/labelled_picture.h"
#include "video_writer.h"

namespace {

// The clip's progress: pictures written of all, shown when the percentage changes.
class TClipProgressLine {
public:
  TClipProgressLine(bool enabled, std::string file) : Line(enabled), File(std::move(file)) {}

  void Show(int64_t written, int64_t total) {
    const int percent = static_cast<int>(written * 100 / total);
    if (percent == ShownPercent) {
      return;
    }
    ShownPercent = percent;
    Line.Show("fizeau-trace: writing %s: picture %lld of %lld (%3d %%)", File.c_str(), static_cast<long long>(written),
              static_cast<long long>(total), percent);
  }

  void Clear() { Line.Clear(); }

private:
  TProgressLine Line;
  std::string File;
  int ShownPercent = -1;
};

} // namespace

bool WriteClip(const TScenarioSettings& scene, const TTraceOptions& trace, const TVideoOptions& video,
               std::string& error, const TClipProgress& progress, bool labels) {
  THeadlessScene headless(scene);
  TPictureLabeller labeller;
  headless.Start(trace.FirstFrame);
  const int64_t total = ClipPictureCount(trace);
  int64_t written = 0;
  int32_t width = 0;
  int32_t height = 0;
  TVideoWriter writer;
  bool ok = true;
  RunEverySthFrame(headless.State(), trace.Frames, trace.Every, [&] {
    const TScenePicture* drawn = &headless.DrawPicture();
    if (labels) {
      drawn = labeller.Label(*drawn, LabelSceneOf(scene, headless.State().FrameCounter), error);
      if (drawn == nullptr) {
        ok = false;
        return false;
      }
    }
    const TScenePicture& picture = *drawn;
    // The clip takes the size of its first picture; the views keep their size for the run.
    if (written == 0) {
      if (!writer.Open(video.File, picture.Width, picture.Height, ClipScale(video), video.Fps, error)) {
        ok = false;
        return false;
      }
      width = picture.Width;
      height = picture.Height;
    } else if (picture.Width != width || picture.Height != height) {
      error = "the views changed their size during the run";
      ok = false;
      return false;
    }
    if (!writer.AddPicture(picture.Pixels.data(), picture.Width, error)) {
      ok = false;
      return false;
    }
    ++written;
    if (progress) {
      progress(written, total);
    }
    return true;
  });
  return ok && writer.Finish(error);
}

int RunVideoCommand(const TScenarioSettings& scene, const TTraceOptions& trace, const TVideoOptions& video,
                    bool labels) {
  std::string error;
  if (!CheckOutputFile("--video", video.File, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  TClipProgressLine line(isatty(fileno(stderr)) == 1, video.File);
  const bool written =
      WriteClip(scene, trace, video, error, [&](int64_t done, int64_t total) { line.Show(done, total); }, labels);
  line.Clear();
  if (!written) {
    std::fprintf(stderr, "fizeau-trace: --video cannot write %s: %s\n",
                 QuotedArgument(video.File, std::string_view::npos).c_str(), error.c_str());
    return 1;
  }
  return 0;
}
