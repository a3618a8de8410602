// Clips of fizeau-trace: pictures encoded with FFmpeg's libraries into an
// MP4 (H.264), WebM (VP9) or GIF file, chosen by the file's ending.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/canvas.h"

class TVideoWriter {
public:
  TVideoWriter();
  // Removes the temporary file of a clip that was not finished.
  ~TVideoWriter();
  TVideoWriter(const TVideoWriter&) = delete;
  TVideoWriter& operator=(const TVideoWriter&) = delete;

  // Starts a clip of width x height pictures (each at least 1), every pixel
  // drawn as a scale x scale square (1..MaxVideoScale), `fps` pictures per
  // second, in a TAtomicFile for `file` (whose ending picks the format; it
  // must pass VideoFormatOf). MP4 and WebM round an odd encoded width or
  // height up to even with a white border on the right or bottom. On failure
  // returns false and sets `error` to the cause (without the file's name).
  bool Open(const std::string& file, int32_t width, int32_t height, int32_t scale, int32_t fps,
            std::string& error);

  // Encodes the next picture: Open's height rows of its width pixels, row y
  // starting at pixels + y * stride. The GIF keeps the picture's colours
  // exactly when it has only the renderer's four (others become the nearest
  // of the four); MP4 and WebM convert to YUV 4:2:0 (BT.709, limited range).
  bool AddPicture(const TColor* pixels, int64_t stride, std::string& error);

  // Flushes the encoder, completes the file and commits it over the target.
  bool Finish(std::string& error);

  // The temporary file while a clip is open, else empty.
  const std::string& TemporaryFile() const;

private:
  struct TState;
  std::unique_ptr<TState> State;
};
