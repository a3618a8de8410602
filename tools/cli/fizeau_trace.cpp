// fizeau-trace: the model without a window, for data export and regression checks.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <string>

#include "command_line.h"
#include "tools/measure/measure_command.h"
#include "tools/picture/snapshot_options.h"
#include "tools/picture/snapshot_taker.h"
#include "tools/trace/trace.h"
#include "tools/video/video_command.h"

namespace {

// The trace, with the snapshots it asks for. Returns the exit code.
int RunTraceCommand(const TCommandLine& line) {
  std::string error;
  // An unwritable snapshot file is found before any row is printed.
  if (!CheckSnapshotFiles(line.Snapshots, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // The views are drawn only after the steps that snapshots ask for.
  TSnapshotTaker snapshots(line.Scene, line.Snapshots);
  std::function<bool()> afterStep;
  if (!line.Snapshots.empty()) {
    afterStep = [&snapshots] { return snapshots.AfterStep(); };
  }
  switch (RunTrace(snapshots.Controls(), line.Trace, stdout, afterStep)) {
  case TTraceStatus::Done:
  case TTraceStatus::OutputClosed:
    return 0;
  case TTraceStatus::OutputFailed:
    std::fprintf(stderr, "fizeau-trace: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  case TTraceStatus::SnapshotFailed:
    // A failure while running, like a failed write of stdout or of the plot.
    std::fflush(stdout);
    std::fprintf(stderr, "fizeau-trace: --snapshot %s\n", snapshots.Error().c_str());
    return 1;
  }
  return 1;
}

} // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto line = ParseCommandLine(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0), error);
  if (!line) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (line->Help) {
    std::fwrite(CommandLineUsage().data(), 1, CommandLineUsage().size(), stdout);
    return 0;
  }
  if (line->Version) {
    std::printf("fizeau-trace %s\n", FIZEAU_VERSION);
    return 0;
  }
  // A reader that goes away (| head) shows up as a failed write, not a signal.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  if (line->Measure.Enabled) {
    return RunMeasureCommand(line->Scene, line->Measure);
  }
  if (!line->Video.File.empty()) {
    return RunVideoCommand(line->Scene, line->Trace, line->Video);
  }
  return RunTraceCommand(*line);
}
