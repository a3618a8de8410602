// The snapshots of fizeau-trace: the headless scene, drawn and written only
// after the steps that snapshots ask for.
#pragma once

#include <string>
#include <vector>

#include "labelled_picture.h"
#include "render/headless_scene.h"
#include "snapshot.h"

class TSnapshotTaker {
public:
  // With `labels`, each picture under its header strip (--labels).
  TSnapshotTaker(const TScenarioSettings& settings, std::vector<TSnapshotRequest> requests, bool labels = false);
  TSnapshotTaker(const TSnapshotTaker&) = delete;
  TSnapshotTaker& operator=(const TSnapshotTaker&) = delete;

  // The scene's model and controls, for the run to start and step: the
  // settings then resize the views that are drawn.
  TSimulationState& State() { return Scene.State(); }
  const TSettingsControls& Controls() const { return Scene.Controls(); }

  // After a step: when snapshots ask for the FrameCounter it ran with, draws
  // the scene once and writes each of them. Returns false at the first
  // failed write, with Error() naming the file and the cause.
  bool AfterStep();
  const std::string& Error() const { return LastError; }

private:
  std::vector<TSnapshotRequest> Requests; // by frame; files of one frame in the order given
  size_t Next = 0;                        // the first request not yet written
  THeadlessScene Scene;
  TScenarioSettings Settings;
  bool Labels;
  TPictureLabeller Labeller;
  std::string LastError;
};
