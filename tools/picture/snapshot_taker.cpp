#include "snapshot_taker.h"

#include <algorithm>
#include <utility>

#include "render/scene_renderer.h"
#include "sim/simulation_state.h"

TSnapshotTaker::TSnapshotTaker(std::vector<TSnapshotRequest> requests) : Requests(std::move(requests)) {
  std::stable_sort(Requests.begin(), Requests.end(),
                   [](const TSnapshotRequest& a, const TSnapshotRequest& b) { return a.Frame < b.Frame; });
}

bool TSnapshotTaker::AfterStep() {
  const int64_t frame = SimulationState.FrameCounter;
  while (Next < Requests.size() && Requests[Next].Frame < frame) {
    ++Next; // a frame the run never reached (the options keep requests inside the run)
  }
  if (Next == Requests.size() || Requests[Next].Frame != frame) {
    return true;
  }
  DrawScene(TSceneViews{&Image1, &Image2});
  for (; Next < Requests.size() && Requests[Next].Frame == frame; ++Next) {
    if (!WriteSnapshot(Image1, Image2, Requests[Next].File, LastError)) {
      return false;
    }
  }
  return true;
}
