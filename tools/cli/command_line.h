// fizeau-trace's command line: each command's options composed, read by one
// parser, and the usage text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/scenario.h"
#include "tools/measure/measure_options.h"
#include "tools/picture/snapshot.h"
#include "tools/trace/trace_options.h"
#include "tools/video/video_options.h"

struct TCommandLine {
  bool Help = false;                       // --help: print the usage and stop
  bool Version = false;                    // --version: print the version and stop
  TScenarioSettings Scene;                 // --molecules, --frame-speed, --water-speed
  TTraceOptions Trace;                     // the frames run and printed (also a clip's)
  std::vector<TSnapshotRequest> Snapshots; // --snapshot FRAME:FILE, repeatable, each frame inside the run
  bool Labels = false;                     // --labels: snapshots and clip pictures under their header strip
  TVideoOptions Video;                     // --video FILE, --fps R: the frames as a clip instead of the trace
  TMeasureOptions Measure;                 // --measure and its options: Fresnel drag instead of the trace
};

// The usage text printed by --help.
std::string_view CommandLineUsage();

// Parses the arguments after the program name. On a bad argument returns
// nothing and sets `error` to one line naming the option and what it accepts.
// An option given twice: the last one wins.
std::optional<TCommandLine> ParseCommandLine(std::span<const char* const> args, std::string& error);
