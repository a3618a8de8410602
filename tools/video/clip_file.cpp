#include "clip_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include "av_error.h"

TClipFile::~TClipFile() {
  // The GIF muxer holds its last packet until the trailer, which alone
  // frees it; the file of an unfinished clip is removed all the same.
  if (HeaderWritten && !Finished && Format == TVideoFormat::Gif) {
    av_write_trailer(Muxer);
  }
  if (Muxer != nullptr) {
    avio_closep(&Muxer->pb);
    avformat_free_context(Muxer);
  }
  // File, destroyed after this body, removes the temporary file.
}

bool TClipFile::Open(const std::string& target, TVideoFormat format, std::string& error) {
  Format = format;
  if (!File.Open(target, error)) {
    return false;
  }
  // FFmpeg takes "name:" at the start of a path for a protocol: the file
  // protocol named outright keeps "a:b.mp4" or "http:/x.mp4" a plain file.
  // (MP4's index at the front is moved there by reading the file again
  // through this name.)
  const std::string url = "file:" + File.TemporaryPath();
  static constexpr const char* Muxers[] = {"mp4", "webm", "gif"};
  const char* muxer = Muxers[static_cast<size_t>(format)];
  if (avformat_alloc_output_context2(&Muxer, nullptr, muxer, url.c_str()) < 0 || Muxer == nullptr) {
    error = std::string("FFmpeg has no ") + muxer + " muxer";
    return false;
  }
  return true;
}

bool TClipFile::WantsGlobalHeader() const { return (Muxer->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

bool TClipFile::Start(const AVCodecContext* encoder, std::string& error) {
  Stream = avformat_new_stream(Muxer, nullptr);
  if (Stream == nullptr || avcodec_parameters_from_context(Stream->codecpar, encoder) < 0) {
    error = "out of memory";
    return false;
  }
  Stream->time_base = encoder->time_base;
  Stream->avg_frame_rate = encoder->framerate;
  if (const int io = avio_open(&Muxer->pb, Muxer->url, AVIO_FLAG_WRITE); io < 0) {
    error = AvError(io);
    return false;
  }
  AVDictionary* options = nullptr;
  if (Format == TVideoFormat::Mp4) {
    // The index at the front: a browser starts playing before the whole file is in.
    av_dict_set(&options, "movflags", "+faststart", 0);
  } else if (Format == TVideoFormat::Gif) {
    av_dict_set(&options, "loop", "0", 0); // for ever
  }
  const int header = avformat_write_header(Muxer, &options);
  av_dict_free(&options);
  if (header < 0) {
    error = AvError(header);
    return false;
  }
  HeaderWritten = true;
  return true;
}

bool TClipFile::Write(AVPacket* packet, const AVCodecContext* encoder, std::string& error) {
  packet->duration = 1;
  av_packet_rescale_ts(packet, encoder->time_base, Stream->time_base);
  packet->stream_index = Stream->index;
  if (const int written = av_interleaved_write_frame(Muxer, packet); written < 0) {
    error = AvError(written);
    return false;
  }
  return true;
}

bool TClipFile::Finish(int64_t pictures, const AVCodecContext* encoder, std::string& error) {
  if (Format == TVideoFormat::Gif && pictures > 0) {
    // The GIF muxer holds the last picture until the trailer and would give
    // it the delay of the one before; its own share of the clip's length
    // makes the clip last pictures / fps to the hundredth of a second.
    const AVRational hundredths{1, 100};
    const int64_t lastDelay = av_rescale_q(pictures, encoder->time_base, hundredths) -
                              av_rescale_q(pictures - 1, encoder->time_base, hundredths);
    if (const int set = av_opt_set_int(Muxer->priv_data, "final_delay", lastDelay, 0); set < 0) {
      error = "cannot set the GIF's last delay: " + AvError(set);
      return false;
    }
  }
  Finished = true;
  if (const int trailer = av_write_trailer(Muxer); trailer < 0) {
    error = AvError(trailer);
    return false;
  }
  // A write error can stay in the buffer until the file is flushed and closed.
  avio_flush(Muxer->pb);
  if (const int failed = Muxer->pb->error; failed < 0) {
    error = AvError(failed);
    return false;
  }
  if (const int closed = avio_closep(&Muxer->pb); closed < 0) {
    error = AvError(closed);
    return false;
  }
  return File.Commit(error);
}
