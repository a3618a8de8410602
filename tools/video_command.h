// fizeau-trace --video: the two views, frame by frame, as a clip.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "trace_options.h"

// Told after each picture: pictures written so far and in all.
using TClipProgress = std::function<void(int64_t written, int64_t total)>;

// The number of pictures of a clip: frames FirstFrame, FirstFrame + Every, ...
// of the Frames frames the run steps through.
int64_t ClipPictureCount(const TTraceOptions& options);

// Starts the model as the trace does and writes, after the step of each frame
// FirstFrame + i * Every of the run, the snapshot picture of both views to
// options.Video.File at options.Video.Fps pictures per second. The file
// appears only when complete. On failure returns false and sets `error` to
// the cause (without the file's name); no file is left behind.
bool WriteClip(const TTraceOptions& options, std::string& error, const TClipProgress& progress = {});

// Checks the target, writes the clip (telling progress on stderr when it is
// a terminal) and returns the exit code: 0, 1 when writing failed, 2 for a
// target that cannot be written or a build without FFmpeg. Prints nothing on stdout.
int RunVideoCommand(const TTraceOptions& options);
