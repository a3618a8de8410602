// fizeau-trace --video: the two views, frame by frame, as a clip.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sim/scenario.h"
#include "tools/trace/trace_options.h"
#include "video_options.h"

// Told after each picture: pictures written so far and in all.
using TClipProgress = std::function<void(int64_t written, int64_t total)>;

// Starts the scene as the trace does and writes, after the step of each frame
// FirstFrame + i * Every of the run, the snapshot picture of both views to
// video.File at video.Fps pictures per second, each pixel magnified to
// ClipScale(video) x ClipScale(video). The file appears only when
// complete; with `labels` each picture stands under its header strip
// (TPictureLabeller). On failure returns false and sets `error` to the cause
// (without the file's name); no file is left behind.
bool WriteClip(const TScenarioSettings& scene, const TTraceOptions& trace, const TVideoOptions& video,
               std::string& error, const TClipProgress& progress = {}, bool labels = false);

// Checks the target, writes the clip (telling progress on stderr when it is
// a terminal) and returns the exit code: 0, 1 when writing failed, 2 for a
// target that cannot be written or a build without FFmpeg. Prints nothing on stdout.
int RunVideoCommand(const TScenarioSettings& scene, const TTraceOptions& trace, const TVideoOptions& video,
                    bool labels = false);
