#include "clip_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <iterator>

#include "av_error.h"

namespace {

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

// Writes each of `count` values `scale` times into `out`, then repeats that
// row scale - 1 times below, `outStride` elements apart.
template <class T, class Map>
void MagnifyRow(const TColor* row, int32_t count, int32_t scale, T* out, ptrdiff_t outStride, Map map) {
  T* first = out;
  for (int32_t x = 0; x < count; ++x) {
    std::fill_n(first + static_cast<ptrdiff_t>(x) * scale, scale, map(row[x]));
  }
  for (int32_t copy = 1; copy < scale; ++copy) {
    std::copy_n(first, static_cast<size_t>(count) * static_cast<size_t>(scale), out + copy * outStride);
  }
}

} // namespace

TClipEncoder::~TClipEncoder() {
  sws_freeContext(Converter);
  av_packet_free(&Packet);
  av_frame_free(&Frame);
  avcodec_free_context(&Encoder);
}

bool TClipEncoder::Open(TVideoFormat format, int32_t width, int32_t height, int32_t scale, int32_t fps,
                        bool globalHeader, std::string& error) {
  Format = format;
  Width = width;
  Height = height;
  Scale = scale;
  static constexpr const char* Codecs[] = {"libx264", "libvpx-vp9", "gif"};
  const char* name = Codecs[static_cast<size_t>(format)];
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (codec == nullptr) {
    error = std::string("FFmpeg has no ") + name + " encoder";
    return false;
  }
  Encoder = avcodec_alloc_context3(codec);
  Frame = av_frame_alloc();
  Packet = av_packet_alloc();
  if (Encoder == nullptr || Frame == nullptr || Packet == nullptr) {
    error = "out of memory";
    return false;
  }
  const bool gif = format == TVideoFormat::Gif;
  const int32_t scaledWidth = width * scale;
  const int32_t scaledHeight = height * scale;
  // 4:2:0 chroma covers 2 x 2 pixels: the codecs need even sizes.
  Encoder->width = gif ? scaledWidth : scaledWidth + scaledWidth % 2;
  Encoder->height = gif ? scaledHeight : scaledHeight + scaledHeight % 2;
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
  if (globalHeader) {
    Encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  AVDictionary* options = nullptr;
  if (format == TVideoFormat::Mp4) {
    // Flat colours and sharp edges: the animation tuning keeps them, and
    // a low CRF keeps the 1-pixel details of the photons.
    av_dict_set(&options, "preset", "fast", 0);
    av_dict_set(&options, "tune", "animation", 0);
    av_dict_set(&options, "crf", "18", 0);
  } else if (format == TVideoFormat::WebM) {
    // Constant quality (bit rate 0) and libvpx's faster good-quality speed.
    av_dict_set(&options, "crf", "24", 0);
    av_dict_set(&options, "b", "0", 0);
    av_dict_set(&options, "deadline", "good", 0);
    av_dict_set(&options, "cpu-used", "4", 0);
    av_dict_set(&options, "row-mt", "1", 0);
  }
  const int opened = avcodec_open2(Encoder, codec, &options);
  av_dict_free(&options);
  if (opened < 0) {
    error = std::string("cannot start the ") + name + " encoder: " + AvError(opened);
    return false;
  }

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
    std::copy(std::begin(GifColors), std::end(GifColors), palette);
    return true;
  }
  Magnified.assign(static_cast<size_t>(Encoder->width) * static_cast<size_t>(Encoder->height), ColorWhite);
  // Equal sizes: swscale converts the colours and never scales.
  Converter = sws_getContext(Encoder->width, Encoder->height, AV_PIX_FMT_RGB32, Encoder->width, Encoder->height,
                             AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr,
                             nullptr, nullptr);
  if (Converter == nullptr) {
    error = "cannot convert the pictures to YUV";
    return false;
  }
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(Converter, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  return true;
}

bool TClipEncoder::FillFrame(const TColor* pixels, int64_t stride, std::string& error) {
  if (const int writable = av_frame_make_writable(Frame); writable < 0) {
    error = AvError(writable);
    return false;
  }
  if (Format == TVideoFormat::Gif) {
    const ptrdiff_t lineSize = Frame->linesize[0];
    for (int32_t y = 0; y < Height; ++y) {
      MagnifyRow(pixels + y * stride, Width, Scale, Frame->data[0] + y * Scale * lineSize, lineSize, GifIndex);
    }
    return true;
  }
  const ptrdiff_t rowLength = Encoder->width;
  for (int32_t y = 0; y < Height; ++y) {
    MagnifyRow(pixels + y * stride, Width, Scale, Magnified.data() + y * Scale * rowLength, rowLength,
               [](TColor color) { return color; });
  }
  const uint8_t* source[] = {reinterpret_cast<const uint8_t*>(Magnified.data())};
  const int sourceStride[] = {Encoder->width * static_cast<int>(sizeof(TColor))};
  sws_scale(Converter, source, sourceStride, 0, Encoder->height, Frame->data, Frame->linesize);
  return true;
}

bool TClipEncoder::Drain(const std::function<bool(AVPacket*)>& write, std::string& error) {
  for (;;) {
    const int received = avcodec_receive_packet(Encoder, Packet);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
      return true;
    }
    if (received < 0) {
      error = "encoding failed: " + AvError(received);
      return false;
    }
    if (!write(Packet)) {
      return false;
    }
  }
}

bool TClipEncoder::Encode(const TColor* pixels, int64_t stride, const std::function<bool(AVPacket*)>& write,
                          std::string& error) {
  if (!FillFrame(pixels, stride, error)) {
    return false;
  }
  Frame->pts = Count;
  if (const int sent = avcodec_send_frame(Encoder, Frame); sent < 0) {
    error = "encoding failed: " + AvError(sent);
    return false;
  }
  ++Count;
  return Drain(write, error);
}

bool TClipEncoder::Flush(const std::function<bool(AVPacket*)>& write, std::string& error) {
  if (const int sent = avcodec_send_frame(Encoder, nullptr); sent < 0) {
    error = "encoding failed: " + AvError(sent);
    return false;
  }
  return Drain(write, error);
}
