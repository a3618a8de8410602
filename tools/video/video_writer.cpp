#include "video_writer.h"

#include "tools/output/atomic_file.h"
#include "video_options.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The renderer's colours, the GIF's palette in this order.
constexpr TColor GifColors[] = {ColorWhite, ColorBlue, ColorBlack, ColorRed};

// The palette index of a pixel: exact for the four colours, else the nearest.
uint8_t GifIndex(TColor color) {
  switch (color) {
  case ColorWhite:
    return 0;
  case ColorBlue:
    return 1;
  case ColorBlack:
    return 2;
  case ColorRed:
    return 3;
  default:
    break;
  }
  uint8_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (uint8_t index = 0; index < std::size(GifColors); ++index) {
    int64_t distance = 0;
    for (const int shift : {0, 8, 16}) {
      const int64_t difference = int64_t{(color >> shift) & 0xff} - int64_t{(GifColors[index] >> shift) & 0xff};
      distance += difference * difference;
    }
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

} // namespace

struct TVideoWriter::TState {
  TVideoFormat Format = TVideoFormat::Mp4;
  TAtomicFile File;            // the clip until Finish; removed unless finished
  int32_t Width = 0;           // columns of the pictures given
  int32_t Height = 0;          // rows of the pictures given
  AVFormatContext* Muxer = nullptr;
  AVCodecContext* Encoder = nullptr;
  AVStream* Stream = nullptr;
  AVFrame* Frame = nullptr;    // the picture handed to the encoder
  AVPacket* Packet = nullptr;
  SwsContext* Converter = nullptr;
  std::vector<TColor> Padded;  // the picture with its white border (MP4, WebM)
  int64_t Pictures = 0;        // pictures encoded so far
  bool HeaderWritten = false;
  bool Finished = false;       // the trailer is written

  ~TState() {
    // The GIF muxer holds its last packet until the trailer, which alone
    // frees it; the file of an unfinished clip is removed all the same.
    if (HeaderWritten && !Finished && Format == TVideoFormat::Gif) {
      av_write_trailer(Muxer);
    }
    sws_freeContext(Converter);
    av_packet_free(&Packet);
    av_frame_free(&Frame);
    avcodec_free_context(&Encoder);
    if (Muxer != nullptr) {
      avio_closep(&Muxer->pb);
      avformat_free_context(Muxer);
    }
    // File, destroyed after this body, removes the temporary file.
  }

  // Hands the encoder's finished packets to the muxer.
  bool DrainPackets(std::string& error) {
    for (;;) {
      const int received = avcodec_receive_packet(Encoder, Packet);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
        return true;
      }
      if (received < 0) {
        error = "encoding failed: " + AvError(received);
        return false;
      }
      // Every picture lasts one tick of 1/fps s, the last one too.
      Packet->duration = 1;
      av_packet_rescale_ts(Packet, Encoder->time_base, Stream->time_base);
      Packet->stream_index = Stream->index;
      const int written = av_interleaved_write_frame(Muxer, Packet);
      if (written < 0) {
        error = AvError(written);
        return false;
      }
    }
  }

  bool Open(int32_t fps, std::string& error) {
    // FFmpeg takes "name:" at the start of a path for a protocol: the file
    // protocol named outright keeps "a:b.mp4" or "http:/x.mp4" a plain file.
    const std::string url = "file:" + File.TemporaryPath();
    static constexpr const char* Muxers[] = {"mp4", "webm", "gif"};
    static constexpr const char* Codecs[] = {"libx264", "libvpx-vp9", "gif"};
    const auto format = static_cast<size_t>(Format);
    const AVCodec* codec = avcodec_find_encoder_by_name(Codecs[format]);
    if (codec == nullptr) {
      error = std::string("FFmpeg has no ") + Codecs[format] + " encoder";
      return false;
    }
    if (avformat_alloc_output_context2(&Muxer, nullptr, Muxers[format], url.c_str()) < 0 || Muxer == nullptr) {
      error = std::string("FFmpeg has no ") + Muxers[format] + " muxer";
      return false;
    }
    Stream = avformat_new_stream(Muxer, nullptr);
    Encoder = avcodec_alloc_context3(codec);
    Frame = av_frame_alloc();
    Packet = av_packet_alloc();
    if (Stream == nullptr || Encoder == nullptr || Frame == nullptr || Packet == nullptr) {
      error = "out of memory";
      return false;
    }
    const bool gif = Format == TVideoFormat::Gif;
    // 4:2:0 chroma covers 2 x 2 pixels: the codecs need even sizes.
    Encoder->width = gif ? Width : Width + Width % 2;
    Encoder->height = gif ? Height : Height + Height % 2;
    Encoder->pix_fmt = gif ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_YUV420P;
    Encoder->time_base = AVRational{1, fps};
    Encoder->framerate = AVRational{fps, 1};
    Encoder->sample_aspect_ratio = AVRational{1, 1};
    if (!gif) {
      Encoder->color_range = AVCOL_RANGE_MPEG;
      Encoder->colorspace = AVCOL_SPC_BT709;
      Encoder->color_primaries = AVCOL_PRI_BT709;
      Encoder->color_trc = AVCOL_TRC_BT709;
      // A key picture every 2 s lets a player seek.
      Encoder->gop_size = 2 * fps;
    }
    if ((Muxer->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
      Encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    AVDictionary* codecOptions = nullptr;
    if (Format == TVideoFormat::Mp4) {
      // Flat colours and sharp edges: the animation tuning keeps them, and
      // a low CRF keeps the 1-pixel details of the photons.
      av_dict_set(&codecOptions, "preset", "fast", 0);
      av_dict_set(&codecOptions, "tune", "animation", 0);
      av_dict_set(&codecOptions, "crf", "18", 0);
    } else if (Format == TVideoFormat::WebM) {
      // Constant quality (bit rate 0) and libvpx's faster good-quality speed.
      av_dict_set(&codecOptions, "crf", "24", 0);
      av_dict_set(&codecOptions, "b", "0", 0);
      av_dict_set(&codecOptions, "deadline", "good", 0);
      av_dict_set(&codecOptions, "cpu-used", "4", 0);
      av_dict_set(&codecOptions, "row-mt", "1", 0);
    }
    const int opened = avcodec_open2(Encoder, codec, &codecOptions);
    av_dict_free(&codecOptions);
    if (opened < 0) {
      error = std::string("cannot start the ") + Codecs[format] + " encoder: " + AvError(opened);
      return false;
    }
    if (avcodec_parameters_from_context(Stream->codecpar, Encoder) < 0) {
      error = "out of memory";
      return false;
    }
    Stream->time_base = Encoder->time_base;
    Stream->avg_frame_rate = Encoder->framerate;

    Frame->format = Encoder->pix_fmt;
    Frame->width = Encoder->width;
    Frame->height = Encoder->height;
    if (const int allocated = av_frame_get_buffer(Frame, 0); allocated < 0) {
      error = AvError(allocated);
      return false;
    }
    if (gif) {
      // The palette: the four colours, then black entries never used.
      uint32_t* palette = reinterpret_cast<uint32_t*>(Frame->data[1]);
      std::memset(palette, 0, AVPALETTE_SIZE);
      for (size_t index = 0; index < std::size(GifColors); ++index) {
        palette[index] = GifColors[index];
      }
    } else {
      Padded.assign(static_cast<size_t>(Encoder->width) * static_cast<size_t>(Encoder->height), ColorWhite);
      // Equal sizes: swscale converts the colours and never scales.
      Converter = sws_getContext(Encoder->width, Encoder->height, AV_PIX_FMT_RGB32, Encoder->width,
                                 Encoder->height, AV_PIX_FMT_YUV420P,
                                 SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
      if (Converter == nullptr) {
        error = "cannot convert the pictures to YUV";
        return false;
      }
      const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
      sws_setColorspaceDetails(Converter, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }

    if (const int io = avio_open(&Muxer->pb, url.c_str(), AVIO_FLAG_WRITE); io < 0) {
      error = AvError(io);
      return false;
    }
    AVDictionary* muxerOptions = nullptr;
    if (Format == TVideoFormat::Mp4) {
      // The index at the front: a browser starts playing before the whole file is in.
      av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
    } else if (gif) {
      av_dict_set(&muxerOptions, "loop", "0", 0); // for ever
    }
    const int header = avformat_write_header(Muxer, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (header < 0) {
      error = AvError(header);
      return false;
    }
    HeaderWritten = true;
    return true;
  }

  // Copies the picture into the encoder's frame, converted to its pixel format.
  bool FillFrame(const TColor* pixels, int64_t stride, std::string& error) {
    if (const int writable = av_frame_make_writable(Frame); writable < 0) {
      error = AvError(writable);
      return false;
    }
    if (Format == TVideoFormat::Gif) {
      for (int32_t y = 0; y < Height; ++y) {
        const TColor* row = pixels + y * stride;
        uint8_t* out = Frame->data[0] + static_cast<ptrdiff_t>(y) * Frame->linesize[0];
        for (int32_t x = 0; x < Width; ++x) {
          out[x] = GifIndex(row[x]);
        }
      }
      return true;
    }
    for (int32_t y = 0; y < Height; ++y) {
      std::memcpy(Padded.data() + static_cast<size_t>(y) * static_cast<size_t>(Encoder->width), pixels + y * stride,
                  static_cast<size_t>(Width) * sizeof(TColor));
    }
    const uint8_t* source[] = {reinterpret_cast<const uint8_t*>(Padded.data())};
    const int sourceStride[] = {Encoder->width * static_cast<int>(sizeof(TColor))};
    sws_scale(Converter, source, sourceStride, 0, Encoder->height, Frame->data, Frame->linesize);
    return true;
  }
};

TVideoWriter::TVideoWriter() = default;
TVideoWriter::~TVideoWriter() = default;

bool TVideoWriter::Open(const std::string& file, int32_t width, int32_t height, int32_t fps, std::string& error) {
  State.reset();
  const std::optional<TVideoFormat> format = VideoFormatOf(file);
  if (!format || width < 1 || height < 1 || fps < 1) {
    error = "no clip of that name, size or pace";
    return false;
  }
  auto state = std::make_unique<TState>();
  state->Format = *format;
  state->Width = width;
  state->Height = height;
  // FFmpeg's own lines on stderr would break the one-line errors.
  av_log_set_level(AV_LOG_QUIET);
  if (!state->File.Open(file, error) || !state->Open(fps, error)) {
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
  TState& s = *State;
  if (!s.FillFrame(pixels, stride, error)) {
    return false;
  }
  s.Frame->pts = s.Pictures;
  if (const int sent = avcodec_send_frame(s.Encoder, s.Frame); sent < 0) {
    error = "encoding failed: " + AvError(sent);
    return false;
  }
  ++s.Pictures;
  return s.DrainPackets(error);
}

bool TVideoWriter::Finish(std::string& error) {
  if (!State) {
    error = "no clip is open";
    return false;
  }
  TState& s = *State;
  if (const int sent = avcodec_send_frame(s.Encoder, nullptr); sent < 0) {
    error = "encoding failed: " + AvError(sent);
    return false;
  }
  if (!s.DrainPackets(error)) {
    return false;
  }
  if (s.Format == TVideoFormat::Gif && s.Pictures > 0) {
    // The GIF muxer holds the last picture until the trailer and would give
    // it the delay of the one before; its own share of the clip's length
    // makes the clip last pictures / fps to the hundredth of a second.
    const AVRational hundredths{1, 100};
    const int64_t lastDelay = av_rescale_q(s.Pictures, s.Encoder->time_base, hundredths) -
                              av_rescale_q(s.Pictures - 1, s.Encoder->time_base, hundredths);
    if (const int set = av_opt_set_int(s.Muxer->priv_data, "final_delay", lastDelay, 0); set < 0) {
      error = "cannot set the GIF's last delay: " + AvError(set);
      return false;
    }
  }
  s.Finished = true;
  if (const int trailer = av_write_trailer(s.Muxer); trailer < 0) {
    error = AvError(trailer);
    return false;
  }
  // A write error can stay in the buffer until the file is flushed and closed.
  avio_flush(s.Muxer->pb);
  if (const int failed = s.Muxer->pb->error; failed < 0) {
    error = AvError(failed);
    return false;
  }
  if (const int closed = avio_closep(&s.Muxer->pb); closed < 0) {
    error = AvError(closed);
    return false;
  }
  if (!s.File.Commit(error)) {
    return false;
  }
  State.reset();
  return true;
}

const std::string& TVideoWriter::TemporaryFile() const {
  static const std::string None;
  return State ? State->File.TemporaryPath() : None;
}
