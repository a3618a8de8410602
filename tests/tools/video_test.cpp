// Clips decoded with the same FFmpeg libraries and compared, picture by
// picture, with the --snapshot of the same frame.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "sim/simulation_state.h"
#include "tools/picture/snapshot_taker.h"
#include "tools/trace/trace.h"
#include "tools/video/video_command.h"
#include "tools/video/video_writer.h"

namespace {

namespace fs = std::filesystem;

// A picture as plain pixels, 0xffRRGGBB.
struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<TColor> Pixels;
  TColor At(int x, int y) const { return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + x]; }
};

// A binary PPM as fizeau-trace --snapshot writes it ("P6\nW H\n255\n").
TPicture ReadPpm(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  TPicture picture;
  int maximum = 0;
  in >> magic >> picture.Width >> picture.Height >> maximum;
  in.get();
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(bytes.size(), static_cast<size_t>(picture.Width) * picture.Height * 3) << file;
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(bytes[i + k]); };
    picture.Pixels.push_back(RgbColor(byte(0), byte(1), byte(2)));
  }
  return picture;
}

// What a decoder makes of a clip.
struct TDecodedClip {
  std::vector<TPicture> Pictures;
  AVRational FrameRate{0, 1};
  double Duration = 0; // seconds, as the container tells it
};

// Decodes every picture of the file and converts it to RGB with the BT.709
// matrix and range the clip is tagged with (a GIF decodes to RGB already).
TDecodedClip DecodeClip(const fs::path& file) {
  TDecodedClip clip;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) {
    ADD_FAILURE() << "cannot open " << file;
    return clip;
  }
  std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> closeFormat(&format, avformat_close_input);
  EXPECT_GE(avformat_find_stream_info(format, nullptr), 0);
  EXPECT_EQ(format->nb_streams, 1u);
  const AVStream* stream = format->streams[0];
  clip.FrameRate = stream->r_frame_rate;
  clip.Duration = static_cast<double>(format->duration) / AV_TIME_BASE;
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  AVCodecContext* decoder = avcodec_alloc_context3(codec);
  std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)> freeDecoder(&decoder, avcodec_free_context);
  avcodec_parameters_to_context(decoder, stream->codecpar);
  EXPECT_GE(avcodec_open2(decoder, codec, nullptr), 0);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  const auto receive = [&] {
    while (avcodec_receive_frame(decoder, frame) == 0) {
      TPicture picture{frame->width, frame->height,
                       std::vector<TColor>(static_cast<size_t>(frame->width) * frame->height)};
      SwsContext* converter =
          sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                         frame->height, AV_PIX_FMT_RGB32, SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                         nullptr, nullptr);
      if (frame->format == AV_PIX_FMT_YUV420P) {
        EXPECT_EQ(frame->colorspace, AVCOL_SPC_BT709);
        EXPECT_EQ(frame->color_range, AVCOL_RANGE_MPEG);
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(converter, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
      }
      uint8_t* out[] = {reinterpret_cast<uint8_t*>(picture.Pixels.data())};
      const int outStride[] = {frame->width * 4};
      sws_scale(converter, frame->data, frame->linesize, 0, frame->height, out, outStride);
      sws_freeContext(converter);
      clip.Pictures.push_back(std::move(picture));
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    avcodec_send_packet(decoder, packet);
    av_packet_unref(packet);
    receive();
  }
  avcodec_send_packet(decoder, nullptr);
  receive();
  av_frame_free(&frame);
  av_packet_free(&packet);
  return clip;
}

// Peak signal-to-noise ratio over red, green and blue of `decoded` against
// `snapshot`; columns and rows beyond the snapshot count as white (padding).
double Psnr(const TPicture& decoded, const TPicture& snapshot) {
  double squares = 0;
  for (int y = 0; y < decoded.Height; ++y) {
    for (int x = 0; x < decoded.Width; ++x) {
      const TColor want = x < snapshot.Width && y < snapshot.Height ? snapshot.At(x, y) : ColorWhite;
      for (const int shift : {0, 8, 16}) {
        const double difference =
            static_cast<double>((decoded.At(x, y) >> shift) & 0xff) - static_cast<double>((want >> shift) & 0xff);
        squares += difference * difference;
      }
    }
  }
  const double mean = squares / (3.0 * decoded.Width * decoded.Height);
  return mean == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mean);
}

size_t FilesIn(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
}

// A clip of one format and setting, and the snapshots of its frames.
struct TClipCase {
  const char* Name;
  const char* File;
  int32_t FrameSpeed;    // percent; 50 makes the views 795 pixels wide
  int32_t Fps;
  int32_t EncodedWidth;  // 795 is odd: H.264 and VP9 get a white column more
  bool Exact;            // GIF: every pixel as in the snapshot
  double Tick;           // seconds: the container's clock, which rounds the duration
};

void PrintTo(const TClipCase& row, std::ostream* out) { *out << row.Name; }

class VideoClip : public testing::TestWithParam<TClipCase> {
protected:
  VideoClip() : Folder(fs::path(testing::TempDir()) / ("video_test_" + std::to_string(::getpid()))) {
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  ~VideoClip() override {
    fs::remove_all(Folder);
    SimulationState = {};
  }

  // The --snapshot of each frame of the clip, taken by a trace run.
  std::vector<TPicture> Snapshots(const TScenarioSettings& scene, const TTraceOptions& clip) {
    std::vector<TSnapshotRequest> requests;
    for (int64_t frame = clip.FirstFrame; frame < clip.FirstFrame + clip.Frames; frame += clip.Every) {
      requests.push_back({frame, (Folder / ("frame" + std::to_string(frame) + ".ppm")).string()});
    }
    TSnapshotTaker taker(requests);
    const TTraceHooks hooks{taker.Image1Port(), taker.Image2Port(), [&] { return taker.AfterStep(); }};
    std::FILE* rows = std::fopen("/dev/null", "w");
    EXPECT_EQ(RunTrace(scene, clip, rows, hooks), TTraceStatus::Done) << taker.Error();
    std::fclose(rows);
    std::vector<TPicture> pictures;
    for (const TSnapshotRequest& request : requests) {
      pictures.push_back(ReadPpm(request.File));
      fs::remove(request.File);
    }
    return pictures;
  }

  fs::path Folder;
};

// Frames 1, 41, ..., 361 after a change: ten pictures, photons some 11
// pixels apart from one picture to the next. The lossy clips reach about
// 40 dB against the right snapshot and 28 dB against the next one, so a
// picture of the wrong frame falls below the bound.
TEST_P(VideoClip, ShowsTheSnapshotOfEachFrameAtThePaceAsked) {
  const TClipCase& row = GetParam();
  TScenarioSettings scene;
  scene.FrameSpeed = row.FrameSpeed;
  TTraceOptions options;
  options.FirstFrame = 1;
  options.Frames = 400;
  options.Every = 40;
  const TVideoOptions video{(Folder / row.File).string(), row.Fps};
  ASSERT_EQ(ClipPictureCount(options), 10);
  std::string error;
  int64_t lastTold = 0;
  ASSERT_TRUE(WriteClip(scene, options, video, error, [&](int64_t written, int64_t total) {
    EXPECT_EQ(written, lastTold + 1);
    EXPECT_EQ(total, 10);
    lastTold = written;
  })) << error;
  EXPECT_EQ(lastTold, 10);
  EXPECT_EQ(FilesIn(Folder), 1u) << "a temporary file is left";

  const TDecodedClip clip = DecodeClip(Folder / row.File);
  const std::vector<TPicture> snapshots = Snapshots(scene, options);
  ASSERT_EQ(clip.Pictures.size(), 10u);
  ASSERT_EQ(snapshots.size(), 10u);
  EXPECT_EQ(clip.FrameRate.num, row.Fps * clip.FrameRate.den);
  EXPECT_NEAR(clip.Duration, 10.0 / row.Fps, row.Tick);
  for (size_t i = 0; i < clip.Pictures.size(); ++i) {
    const TPicture& decoded = clip.Pictures[i];
    ASSERT_EQ(decoded.Width, row.EncodedWidth);
    ASSERT_EQ(decoded.Height, 172);
    if (row.Exact) {
      EXPECT_EQ(decoded.Pixels, snapshots[i].Pixels) << "picture " << i;
    } else {
      EXPECT_GE(Psnr(decoded, snapshots[i]), 35.0) << "picture " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoClip,
                         testing::Values(TClipCase{"Gif", "clip.gif", 0, 10, 918, true, 0.01},
                                         TClipCase{"GifOddWidth", "clip.GIF", 50, 15, 795, true, 0.01},
                                         TClipCase{"Mp4", "clip.mp4", 0, 30, 918, false, 0.001},
                                         TClipCase{"Mp4OddWidth", "clip.mp4", 50, 24, 796, false, 0.001},
                                         TClipCase{"WebM", "clip.webm", 0, 30, 918, false, 0.001},
                                         TClipCase{"WebMOddWidth", "clip.webm", 50, 25, 796, false, 0.001}),
                         [](const testing::TestParamInfo<TClipCase>& row) { return std::string(row.param.Name); });

// A clip that is not finished (an error or an early return on the way)
// leaves neither the target nor its temporary file.
TEST(VideoWriter, LeavesNoFileUnlessFinished) {
  const fs::path folder = fs::path(testing::TempDir()) / ("video_writer_test_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::vector<TColor> white(20 * 10, ColorWhite);
  std::string error;
  for (const char* name : {"a.mp4", "a.webm", "a.gif"}) {
    {
      TVideoWriter writer;
      ASSERT_TRUE(writer.Open((folder / name).string(), 20, 10, 30, error)) << error;
      ASSERT_TRUE(writer.AddPicture(white.data(), 20, error)) << error;
      EXPECT_TRUE(fs::exists(writer.TemporaryFile()));
      EXPECT_EQ(fs::path(writer.TemporaryFile()).parent_path(), folder);
    }
    EXPECT_TRUE(fs::is_empty(folder)) << name;
  }
  // The temporary file cannot be made: nothing is written, the cause is told.
  TVideoWriter writer;
  EXPECT_FALSE(writer.Open((folder / "missing" / "a.mp4").string(), 20, 10, 30, error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_TRUE(fs::is_empty(folder));
  fs::remove_all(folder);
}

} // namespace
