// Command-line options of fizeau-trace.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bounded_integer.h"
#include "measure_options.h"
#include "snapshot.h"
#include "video_options.h"

struct TTraceOptions {
  int32_t Molecules = 4;    // 1..99
  int32_t FrameSpeed = 0;   // percent, 0..99
  int32_t WaterSpeed = 40;  // percent, 0..99
  int64_t Frames = 3334;    // 1..2147483647
  int64_t FirstFrame = 0;   // 0 (after start-up) or 1 (after a change during a frame)
  int64_t Every = 1;        // print every Every-th frame, >= 1
  bool Help = false;        // --help: print the usage and stop
  bool Version = false;     // --version: print the version and stop
  std::vector<TSnapshotRequest> Snapshots; // --snapshot FRAME:FILE, repeatable, each frame inside the run
  TVideoRequest Video;      // --video FILE, --fps R: the frames as a clip instead of the trace
  // --measure: Fresnel drag measured from the model instead of the trace.
  bool Measure = false;
  std::vector<int32_t> WaterSpeeds = DefaultWaterSpeeds(); // --water-speeds: percent, each 0..99
  int64_t Cycles = 200;     // --cycles: whole cycles of the slowest track, 1..1000000
  bool Csv = false;         // --csv: CSV instead of the table
  bool Wide = false;        // --wide: the table with speeds in px/t too, wider than 100 columns
  std::string PlotFile;     // --plot: the PNG file to write, empty for none
  std::vector<std::string> GivenOptions; // the long names of the options given, in order
};

// The usage text printed by --help.
std::string_view TraceUsage();

// Parses the arguments after the program name. On a bad argument returns
// nothing and sets `error` to one line naming the option and what it accepts.
// An option given twice: the last one wins.
std::optional<TTraceOptions> ParseTraceOptions(std::span<const char* const> args, std::string& error);
