// The CSV trace of fizeau-trace: the model run from a start-up for given
// settings, one row per printed frame.
#pragma once

#include <cstdio>

#include "trace_options.h"

// The header line, without its newline.
extern const char TraceHeader[];

enum class TTraceStatus { Done, OutputClosed, OutputFailed };

// Applies the settings as a start-up does, sets FrameCounter to the first
// frame, then runs the frames and writes the header and the rows to `out`.
// Stops at the first failed write.
TTraceStatus RunTrace(const TTraceOptions& options, std::FILE* out);

// Writes one row for the current state: the frame counter the step ran with,
// then the reals of the header, each as printf's "%.21Lg". Returns the length
// written into `buffer` (which must hold TraceRowCapacity characters).
inline constexpr int TraceRowCapacity = 1024;
int FormatTraceRow(char* buffer);
