// The views of fizeau-trace's snapshots: the window's two image views without
// a window, drawn and written only after the steps that snapshots ask for.
#pragma once

#include <string>
#include <vector>

#include "render/image_view_port.h"
#include "sim/view_layout.h"
#include "snapshot.h"
#include "toolkit/image_view.h"

class TSnapshotTaker {
public:
  explicit TSnapshotTaker(std::vector<TSnapshotRequest> requests);
  TSnapshotTaker(const TSnapshotTaker&) = delete;
  TSnapshotTaker& operator=(const TSnapshotTaker&) = delete;

  // The two views as the settings see them: ApplySettings resizes these.
  TViewPort* Image1Port() { return &Port1; }
  TViewPort* Image2Port() { return &Port2; }

  // After a step: when snapshots ask for the FrameCounter it ran with, draws
  // the scene once and writes each of them. Returns false at the first
  // failed write, with Error() naming the file and the cause.
  bool AfterStep();
  const std::string& Error() const { return LastError; }

private:
  std::vector<TSnapshotRequest> Requests; // by frame; files of one frame in the order given
  size_t Next = 0;                        // the first request not yet written
  TImageView Image1{ViewLeft, Image1Top, InitialViewWidth, ViewHeight}; // the window's upper view
  TImageView Image2{ViewLeft, Image2Top, InitialViewWidth, ViewHeight}; // the window's lower view
  TImageViewPort Port1{Image1};
  TImageViewPort Port2{Image2};
  std::string LastError;
};
