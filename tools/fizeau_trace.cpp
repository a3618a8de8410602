// fizeau-trace: the model without a window, for data export and regression checks.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "measure_command.h"
#include "output_file.h"
#include "png_writer.h"
#include "snapshot_taker.h"
#include "trace.h"
#include "trace_options.h"
#include "video_command.h"

int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseTraceOptions(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0), error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (options->Help) {
    std::fwrite(TraceUsage().data(), 1, TraceUsage().size(), stdout);
    return 0;
  }
  if (options->Version) {
    std::printf("fizeau-trace %s\n", FIZEAU_VERSION);
    return 0;
  }
  // A reader that goes away (| head) shows up as a failed write, not a signal.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  if (!CanWritePng() && !options->PlotFile.empty()) {
    std::fprintf(stderr, "fizeau-trace: --plot needs PNG, which this fizeau-trace (built without Qt) cannot write\n");
    return 2;
  }
  if (options->Measure) {
    return RunMeasureCommand(*options);
  }
  if (!options->Video.File.empty()) {
    return RunVideoCommand(*options);
  }
  // An unwritable snapshot file is found before any row is printed.
  for (const TSnapshotRequest& request : options->Snapshots) {
    if (!CanWritePng() && IsPngSnapshot(request.File)) {
      std::fprintf(stderr,
                   "fizeau-trace: --snapshot cannot write %s: this fizeau-trace, built without Qt, writes .ppm only\n",
                   QuotedArgument(request.File, std::string_view::npos).c_str());
      return 2;
    }
    if (!CheckOutputFile("--snapshot", request.File, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  // The views are drawn only after the steps that snapshots ask for.
  TSnapshotTaker snapshots(options->Snapshots);
  TTraceHooks hooks;
  if (!options->Snapshots.empty()) {
    hooks = {snapshots.Image1Port(), snapshots.Image2Port(), [&snapshots] { return snapshots.AfterStep(); }};
  }
  switch (RunTrace(*options, stdout, hooks)) {
  case TTraceStatus::Done:
  case TTraceStatus::OutputClosed:
    return 0;
  case TTraceStatus::OutputFailed:
    std::fprintf(stderr, "fizeau-trace: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  case TTraceStatus::Stopped:
    // A failure while running, like a failed write of stdout or of the plot.
    std::fflush(stdout);
    std::fprintf(stderr, "fizeau-trace: --snapshot %s\n", snapshots.Error().c_str());
    return 1;
  }
  return 1;
}
