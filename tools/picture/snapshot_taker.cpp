/*
 * Walks the sorted requests alongside the run: AfterStep compares the request at Next with the
 * current frame and writes those that match. Next only moves forward, so frames must come in
 * rising order.
 */
#include "snapshot_taker.h"

#include <algorithm>
#include <utility>

TSnapshotTaker::TSnapshotTaker(const TScenarioSettings& settings, std::vector<TSnapshotRequest> requests, bool labels)
    : Requests(std::move(requests)), Scene(settings), Settings(settings), Labels(labels) {
  // AfterStep relies on this order; the stable sort keeps files of one frame as they were given.
  std::stable_sort(Requests.begin(), Requests.end(),
                   [](const TSnapshotRequest& a, const TSnapshotRequest& b) { return a.Frame < b.Frame; });
}

bool TSnapshotTaker::AfterStep() {
  const int64_t frame = Scene.State().FrameCounter;
  while (Next < Requests.size() && Requests[Next].Frame < frame) {
    ++Next; // a frame the run never reached (the options keep requests inside the run)
  }
  if (Next == Requests.size() || Requests[Next].Frame != frame) {
    return true;
  }
  const TScenePicture* picture = &Scene.DrawPicture();
  if (Labels) {
    std::string error;
    picture = Labeller.Label(*picture, LabelSceneOf(Settings, frame), error);
    if (picture == nullptr) {
      LastError = "cannot write " + Requests[Next].File + ": " + error;
      return false;
    }
  }
  // One picture serves all files of this frame. On a failure Next stays at the request that
  // failed.
  for (; Next < Requests.size() && Requests[Next].Frame == frame; ++Next) {
    if (!WriteSnapshot(*picture, Requests[Next].File, LastError)) {
      return false;
    }
  }
  return true;
}
