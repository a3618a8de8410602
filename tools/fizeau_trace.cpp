// fizeau-trace: the model without a window, for data export and regression checks.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "measure_command.h"
#include "output_file.h"
#include "png_writer.h"
#include "snapshot_taker.h"
#include "trace.h"
#include "trace_options.h"
#include "utf8_path.h"
#include "video_command.h"

namespace {

// The program after the platform's set-up; `arguments` without the program's
// name, each UTF-8 text (on Linux: the bytes as given).
int RunFizeauTrace(std::span<const char* const> arguments) {
  std::string error;
  const auto options = ParseTraceOptions(arguments, error);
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

} // namespace

#ifdef _WIN32
// Windows hands the arguments over in UTF-16 (wmain, linked with -municode):
// read as UTF-8 they reach the file system unchanged in any script, where
// main's ANSI code page would lose every letter outside it.
int wmain(int argc, wchar_t** argv) {
  // Binary streams: the same bytes as on Linux, no \r before each \n.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) {
    std::optional<std::string> text = Utf8FromWide(argv[i]);
    if (!text) {
      std::fprintf(stderr, "fizeau-trace: argument %d is no valid Unicode text\n", i);
      return 2;
    }
    texts.push_back(std::move(*text));
  }
  std::vector<const char*> arguments;
  for (const std::string& text : texts) {
    arguments.push_back(text.c_str());
  }
  return RunFizeauTrace(arguments);
}
#else
int main(int argc, char** argv) {
  // A reader that goes away (| head) shows up as a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  return RunFizeauTrace(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
}
#endif
