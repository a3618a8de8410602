// Frames per second of the web page's frame work without a browser: the
// same TWebPage the WebAssembly module runs, at the defaults, in calls of
// `batch` frames of which only the last is drawn, as the page's "as fast as
// possible" runs them. Built natively with the soft extended real it is the
// yardstick of the page's figure (bench/web_bench.mjs runs both):
//   build/bench/page_frames [seconds] [batch]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "sim/simulation_state.h"
#include "web/web_page.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  const int64_t batch = argc > 2 ? std::atoll(argv[2]) : 1000;
  if (!(seconds > 0) || batch < 1) {
    std::fprintf(stderr, "usage: page_frames [seconds > 0] [batch >= 1]\n");
    return 2;
  }
  TWebPage page;
  page.Start();
  page.RunFrames(batch); // warm-up
  using TClock = std::chrono::steady_clock;
  const auto start = TClock::now();
  int64_t frames = 0;
  double elapsed = 0;
  while (elapsed < seconds) {
    frames += page.RunFrames(batch);
    elapsed = std::chrono::duration<double>(TClock::now() - start).count();
  }
  std::printf("frames per second: %.0f (%lld frames, %lld per call, the last drawn; real: %s)\n",
              static_cast<double>(frames) / elapsed, static_cast<long long>(frames), static_cast<long long>(batch),
              RealIsSoft ? "soft" : "x87");
  return 0;
}
