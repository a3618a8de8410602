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
// The columns a trace adds after those of the header when the model's
// options are not the window's: n and whether the molecules are relativistic.
extern const char TraceOptionsHeader[];
// ...and, after those, the wavelength's two, where one is set.
extern const char TraceWavelengthHeader[];
// The column a trace of the skip-free step adds after all those (always 1).
extern const char TraceSkipFreeHeader[];

// How a trace run ended: all frames run, the reader of the output gone (a
// pipe closed), a failed write of the output, or a snapshot that could not
// be written.
enum class TTraceStatus { Done, OutputClosed, OutputFailed, SnapshotFailed };

// Starts the model in `state` as a start-up does with `controls`' settings
// (and their views), sets FrameCounter to the first frame, then runs the
// frames and writes the header and the rows to `out`. After each step, before its row,
// calls afterStep (when given: the snapshots of that frame), which stops the
// run by returning false. Stops at the first failed write (OutputClosed,
// OutputFailed) or when afterStep returns false (SnapshotFailed).
TTraceStatus RunTrace(TSimulationState& state, const TSettingsControls& controls, const TTraceOptions& options,
                      std::FILE* out, const std::function<bool()>& afterStep = {});

// The same with a model of its own for the scene's settings.
TTraceStatus RunTrace(const TScenarioSettings& scene, const TTraceOptions& options, std::FILE* out);

// Writes one row for `state`: the frame counter the step ran with, then the
// reals of the header, each as printf's "%.21Lg", then, when `options` is
// set, the RefractiveIndex and 0 or 1 for relativistic molecules, and 1 for
// the skip-free step where the state's options ask for it. Returns the length
// written into `buffer` (which must hold TraceRowCapacity characters).
inline constexpr int TraceRowCapacity = 1024;
int FormatTraceRow(const TSimulationState& state, char* buffer, bool options = false);
