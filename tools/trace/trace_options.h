// The options of fizeau-trace's trace: which frames of the model run and
// which of them are printed (also the frames a clip's pictures come from).
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/option_reader.h"

struct TTraceOptions {
  int64_t Frames = 3334;  // --frames: 1..2147483647
  int64_t FirstFrame = 0; // --first-frame: 0 (after start-up) or 1 (after a change during a frame)
  int64_t Every = 1;      // --every: print every Every-th frame, >= 1
};

// Reads --frames, --first-frame and --every.
TOptionRead ReadTraceOption(TArgumentReader& reader, TTraceOptions& options, std::string& error);
