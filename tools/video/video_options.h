// The options of fizeau-trace --video: the clip's file and pace, and which
// trace options go with a clip.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/common/option_reader.h"
#include "tools/trace/trace_options.h"

// The container and codec of a clip, by the file's ending.
enum class TVideoFormat {
  Mp4,  // .mp4: H.264 in yuv420p
  WebM, // .webm: VP9 in yuv420p
  Gif,  // .gif: the renderer's colours exactly, looping
};

// The format the file's name asks for: a name, then ".mp4", ".webm" or ".gif"
// in any case. Nothing for any other name.
std::optional<TVideoFormat> VideoFormatOf(std::string_view file);

// The largest --video-scale: 918 x 172 pictures become 3672 x 688.
inline constexpr int32_t MaxVideoScale = 4;

// --video FILE, --fps R and --video-scale N.
struct TVideoOptions {
  std::string File; // the clip to write; empty: no clip
  int32_t Fps = 30; // pictures per second, 1..240 (1..50 for a GIF)
  int32_t Scale = 0; // clip pixels per picture pixel, across and down, 1..MaxVideoScale; 0: ClipScale's default
};

// The scale a clip is encoded at: the one asked for, else 2 for MP4 and
// WebM (their 4:2:0 chroma covers 2 x 2 pixels, so each picture pixel keeps
// its own colour: a red photon dash stays red) and 1 for a GIF (exact
// colours at any size).
int32_t ClipScale(const TVideoOptions& video);

// With --video and without --every or --frames: a picture every VideoEvery
// frames, VideoFrames frames in all. At the default settings a photon then
// crosses the ring in about 5 s of a 30 pictures per second clip (some 3 s
// with the water, 6.5 s against it), and the clip lasts 10 s.
inline constexpr int64_t VideoEvery = 40;
inline constexpr int64_t VideoFrames = 12000;

// The highest --fps of a GIF: its pictures last whole hundredths of a second,
// and browsers slow pictures shorter than 2/100 s down to 1/10 s.
inline constexpr int32_t MaxGifFps = 50;

// The number of pictures of a clip: frames FirstFrame, FirstFrame + Every, ...
// of the Frames frames the run steps through.
int64_t ClipPictureCount(const TTraceOptions& trace);

// Reads --video, --fps and --video-scale.
TOptionRead ReadVideoOption(TArgumentReader& reader, TVideoOptions& video, std::string& error);

// After all options: refuses --fps or --video-scale without --video, and --video with
// --snapshot or --measure, a GIF faster than MaxGifFps, or an MP4 or WebM at
// an odd scale above 1 (whose pixels would share chroma), with one line in
// `error`; fills in the clip's defaults of the trace's --every and --frames
// where they were not given.
bool CheckVideoOptions(const TVideoOptions& video, std::span<const std::string> given, TTraceOptions& trace,
                       std::string& error);
