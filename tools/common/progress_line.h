// One line of progress on stderr, rewritten in place while fizeau-trace works.
#pragma once

#include <cstdio>

class TProgressLine {
public:
  // Shows nothing unless `enabled` (stderr is a terminal).
  explicit TProgressLine(bool enabled) : Enabled(enabled) {}

  // Rewrites the line with printf-style text.
  template <class... TArgs>
  void Show(const char* format, TArgs... args) {
    if (!Enabled) {
      return;
    }
    std::fputc('\r', stderr);
    const int length = std::fprintf(stderr, format, args...);
    Length = length > Length ? length : Length;
    std::fflush(stderr);
  }

  // Blanks the line and returns to its start, so that what follows starts clean.
  void Clear() {
    if (Enabled && Length > 0) {
      std::fprintf(stderr, "\r%*s\r", Length, "");
      std::fflush(stderr);
    }
  }

private:
  bool Enabled;
  int Length = 0; // the longest text shown, to blank
};
