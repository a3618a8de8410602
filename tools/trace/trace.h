// The CSV trace of fizeau-trace: the model run from a start-up for given
// settings, one row per printed frame.
#pragma once

#include <cstdio>
#include <functional>

#include "sim/scenario.h"
#include "sim/settings.h"
#include "trace_options.h"

// The header line, without its newline.
extern const char TraceHeader[];

enum class TTraceStatus { Done, OutputClosed, OutputFailed, Stopped };

// What a run does besides printing rows (the snapshots): views for the
// settings to resize instead of the headless ones, and a call after each
// step, before its row, that stops the run by returning false.
struct TTraceHooks {
  TViewPort* Image1 = nullptr;
  TViewPort* Image2 = nullptr;
  std::function<bool()> AfterStep;
};

// Applies the scene's settings as a start-up does, sets FrameCounter to the
// first frame, then runs the frames and writes the header and the rows to
// `out`. Stops at the first failed write (OutputClosed, OutputFailed) or when
// a hook returns false (Stopped).
TTraceStatus RunTrace(const TScenarioSettings& scene, const TTraceOptions& options, std::FILE* out,
                      const TTraceHooks& hooks = {});

// Writes one row for the current state: the frame counter the step ran with,
// then the reals of the header, each as printf's "%.21Lg". Returns the length
// written into `buffer` (which must hold TraceRowCapacity characters).
inline constexpr int TraceRowCapacity = 1024;
int FormatTraceRow(char* buffer);
