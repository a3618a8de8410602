// The encoder of a clip: the renderer's pictures, each pixel magnified to a
// square of whole pixels, converted to the codec's pixel format and encoded
// with FFmpeg's libraries (H.264, VP9 or GIF) into packets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/canvas.h"
#include "video_options.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

class TClipEncoder {
public:
  TClipEncoder() = default;
  ~TClipEncoder();
  TClipEncoder(const TClipEncoder&) = delete;
  TClipEncoder& operator=(const TClipEncoder&) = delete;

  // Starts the codec of `format` for pictures of width x height (each at
  // least 1), every pixel drawn as a scale x scale square (scale 1..
  // MaxVideoScale), `fps` pictures per second. MP4 and WebM round an odd
  // encoded width or height up to even with a white border on the right or
  // bottom. On failure returns false and sets `error` to the cause.
  bool Open(TVideoFormat format, int32_t width, int32_t height, int32_t scale, int32_t fps, bool globalHeader,
            std::string& error);

  // The codec's context, for the file's stream and its time base.
  const AVCodecContext* Context() const { return Encoder; }

  // Encodes the next picture: height rows of width pixels, row y starting at
  // pixels + y * stride. The GIF keeps the picture's colours exactly when it
  // has only the renderer's four (others become the nearest of the four);
  // MP4 and WebM convert to YUV 4:2:0 (BT.709, limited range). Every packet
  // the codec finishes is handed to `write`, which returns false to stop.
  bool Encode(const TColor* pixels, int64_t stride, const std::function<bool(AVPacket*)>& write,
              std::string& error);

  // Flushes the codec: its remaining packets go to `write`.
  bool Flush(const std::function<bool(AVPacket*)>& write, std::string& error);

  // Pictures encoded so far.
  int64_t Pictures() const { return Count; }

private:
  bool FillFrame(const TColor* pixels, int64_t stride, std::string& error);
  bool Drain(const std::function<bool(AVPacket*)>& write, std::string& error);

  TVideoFormat Format = TVideoFormat::Mp4;
  int32_t Width = 0;  // columns of the pictures given
  int32_t Height = 0; // rows of the pictures given
  int32_t Scale = 1;  // encoded pixels per picture pixel, across and down
  AVCodecContext* Encoder = nullptr;
  AVFrame* Frame = nullptr; // the picture handed to the codec
  AVPacket* Packet = nullptr;
  SwsContext* Converter = nullptr;
  std::vector<TColor> Magnified; // the magnified picture with its white border (MP4, WebM)
  int64_t Count = 0;
};
