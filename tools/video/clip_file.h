// The file of a clip: FFmpeg's muxer writing the container (MP4, WebM or
// GIF) into the temporary file of a TAtomicFile, put in place only when the
// clip is complete.
#pragma once

#include <cstdint>
#include <string>

#include "tools/output/atomic_file.h"
#include "video_options.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;
struct AVStream;

class TClipFile {
public:
  TClipFile() = default;
  // Frees the muxer; the temporary file of a clip not finished is removed.
  ~TClipFile();
  TClipFile(const TClipFile&) = delete;
  TClipFile& operator=(const TClipFile&) = delete;

  // Makes the temporary file beside `target` and the muxer of `format`. On
  // failure returns false and sets `error` to the cause (without the name).
  bool Open(const std::string& target, TVideoFormat format, std::string& error);

  // Whether the container keeps the codec's headers in one place (the
  // encoder must then be opened with a global header).
  bool WantsGlobalHeader() const;

  // Adds the encoder's stream, opens the temporary file for writing and
  // writes the container's header.
  bool Start(const AVCodecContext* encoder, std::string& error);

  // Writes one packet of the encoder: it lasts one tick of the encoder's
  // time base (1/fps s), the last one too.
  bool Write(AVPacket* packet, const AVCodecContext* encoder, std::string& error);

  // Writes the trailer (a GIF's last picture lasting `pictures`' share of
  // the clip), flushes, closes and commits the file over the target.
  bool Finish(int64_t pictures, const AVCodecContext* encoder, std::string& error);

  // The temporary file while the clip is open, else empty.
  const std::string& TemporaryPath() const { return File.TemporaryPath(); }

private:
  TVideoFormat Format = TVideoFormat::Mp4;
  TAtomicFile File; // the clip until Finish; removed unless finished
  AVFormatContext* Muxer = nullptr;
  AVStream* Stream = nullptr;
  bool HeaderWritten = false;
  bool Finished = false; // the trailer is written
};
