// --video in a build without FFmpeg: refused before the run.
#include "video_command.h"

#include <cstdio>

int RunVideoCommand(const TScenarioSettings&, const TTraceOptions&, const TVideoOptions&, bool) {
  std::fprintf(stderr, "fizeau-trace: --video needs FFmpeg's libraries, which this fizeau-trace was built without\n");
  return 2;
}
