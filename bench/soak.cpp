// A long run of the window's real frame loop at 99 molecules, changing the
// water speed every million frames, reporting the peak resident memory early
// and at the end, so that any growth shows.
//   QT_QPA_PLATFORM=offscreen build/bench/soak [frames] [frames between changes]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include <QApplication>

#include "app/animation_loop.h"
#include "app/main_window.h"
#include "sim/simulation_state.h"
#include "toolkit/spin_edit.h"
#include "base/whole_number.h"

namespace {

// VmHWM (peak) and VmRSS (now) from /proc, in kB.
std::string MemoryLine() {
  std::ifstream status("/proc/self/status");
  std::string line, result;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM", 0) == 0 || line.rfind("VmRSS", 0) == 0) {
      result += line + "  ";
    }
  }
  return result;
}

} // namespace

int main(int argc, char** argv) {
  // Both counts are whole numbers of at least 1: the changes come every
  // changeEvery frames, a divisor.
  const std::optional<int64_t> frameCount =
      argc > 1 ? ParseWholeNumber(argv[1], 1, INT64_MAX) : std::optional<int64_t>(10'000'000);
  const std::optional<int64_t> changeCount =
      argc > 2 ? ParseWholeNumber(argv[2], 1, INT64_MAX) : std::optional<int64_t>(1'000'000);
  if (argc > 3 || !frameCount || !changeCount) {
    std::fprintf(stderr, "soak: both arguments are whole numbers of at least 1\n"
                         "usage: soak [frames] [frames between changes]\n");
    return 2;
  }
  const long long frames = *frameCount;
  const long long changeEvery = *changeCount;
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  TForm1 form;
  Form1 = &form;
  form.SpinEdit1->SetValue(99);

  long long done = 0;
  const auto start = std::chrono::steady_clock::now();
  TAnimationHooks hooks;
  hooks.AfterDispatch = [&] {
    ++done;
    if (done == 100'000 || done == frames) {
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("frame %lld after %.1f s: %s\n", done, seconds, MemoryLine().c_str());
      std::fflush(stdout);
    }
    if (done % changeEvery == 0) {
      form.SpinEdit2->SetValue(static_cast<int32_t>((done / changeEvery * 37) % 100));
    }
    if (done == frames) {
      form.Scene().State.CloseRequested = true;
    }
  };
  AnimationHooks = &hooks;
  form.FormCreate();
  std::printf("soak: %lld frames at %d molecules, water speed changed every %lld frames\n", done,
              form.Scene().State.MoleculeCount, changeEvery);
  return 0;
}
