// A long run of the window's real frame loop at 99 molecules, changing the
// water speed every million frames, reporting the peak resident memory early
// and at the end, so that any growth shows.
//   QT_QPA_PLATFORM=offscreen build/bench/soak [frames] [frames between changes]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <QApplication>

#include "app/animation_loop.h"
#include "app/main_window.h"
#include "sim/simulation_state.h"
#include "toolkit/spin_edit.h"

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
  const long long frames = argc > 1 ? std::atoll(argv[1]) : 10'000'000;
  const long long changeEvery = argc > 2 ? std::atoll(argv[2]) : 1'000'000;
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
      SimulationState.CloseRequested = true;
    }
  };
  AnimationHooks = &hooks;
  form.FormCreate();
  std::printf("soak: %lld frames at %d molecules, water speed changed every %lld frames\n", done,
              SimulationState.MoleculeCount, changeEvery);
  return 0;
}
