// FFmpeg's error codes in words, for the clip's one-line errors.
#pragma once

extern "C" {
#include <libavutil/error.h>
}

#include <string>

// FFmpeg's text for an error code ("No such file or directory", ...).
inline std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}
