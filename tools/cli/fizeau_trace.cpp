// fizeau-trace: the model without a window, for data export and regression checks.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "command_line.h"
#include "tools/measure/measure_command.h"
#include "tools/output/utf8_path.h"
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
  TSnapshotTaker snapshots(line.Scene, line.Snapshots, line.Labels);
  std::function<bool()> afterStep;
  if (!line.Snapshots.empty()) {
    afterStep = [&snapshots] { return snapshots.AfterStep(); };
  }
  switch (RunTrace(snapshots.State(), snapshots.Controls(), line.Trace, stdout, afterStep)) {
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

// The program after the platform's set-up; `arguments` without the program's
// name, each UTF-8 text (on Linux: the bytes as given). Returns the exit code.
int RunFizeauTrace(std::span<const char* const> arguments) {
  std::string error;
  const auto line = ParseCommandLine(arguments, error);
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
  if (line->Measure.Enabled) {
    return RunMeasureCommand(line->Scene, line->Measure);
  }
  if (!line->Video.File.empty()) {
    return RunVideoCommand(line->Scene, line->Trace, line->Video, line->Labels);
  }
  return RunTraceCommand(*line);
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
