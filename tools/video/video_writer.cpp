#include "video_writer.h"

extern "C" {
#include <libavutil/log.h>
}

#include <optional>

#include "clip_encoder.h"
#include "clip_file.h"

// The encoder makes the packets, the file takes them.
struct TVideoWriter::TState {
  TClipFile File; // destroyed last: the muxer may still hold a packet of the encoder's
  TClipEncoder Encoder;

  // The writer of the encoder's packets into the file.
  std::function<bool(AVPacket*)> Writer(std::string& error) {
    return [this, &error](AVPacket* packet) { return File.Write(packet, Encoder.Context(), error); };
  }
};

TVideoWriter::TVideoWriter() = default;
TVideoWriter::~TVideoWriter() = default;

bool TVideoWriter::Open(const std::string& file, int32_t width, int32_t height, int32_t scale, int32_t fps,
                        std::string& error) {
  State.reset();
  const std::optional<TVideoFormat> format = VideoFormatOf(file);
  if (!format || width < 1 || height < 1 || scale < 1 || scale > MaxVideoScale || fps < 1) {
    error = "no clip of that name, size, scale or pace";
    return false;
  }
  // FFmpeg's own lines on stderr would break the one-line errors.
  av_log_set_level(AV_LOG_QUIET);
  auto state = std::make_unique<TState>();
  if (!state->File.Open(file, *format, error) ||
      !state->Encoder.Open(*format, width, height, scale, fps, state->File.WantsGlobalHeader(), error) ||
      !state->File.Start(state->Encoder.Context(), error)) {
    return false;
  }
  State = std::move(state);
  return true;
}

bool TVideoWriter::AddPicture(const TColor* pixels, int64_t stride, std::string& error) {
  if (!State) {
    error = "no clip is open";
    return false;
  }
  return State->Encoder.Encode(pixels, stride, State->Writer(error), error);
}

bool TVideoWriter::Finish(std::string& error) {
  if (!State) {
    error = "no clip is open";
    return false;
  }
  TState& s = *State;
  if (!s.Encoder.Flush(s.Writer(error), error) || !s.File.Finish(s.Encoder.Pictures(), s.Encoder.Context(), error)) {
    return false;
  }
  State.reset();
  return true;
}

const std::string& TVideoWriter::TemporaryFile() const {
  static const std::string None;
  return State ? State->File.TemporaryPath() : None;
}
