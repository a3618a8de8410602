// The scene without a window: the window's two image views with their ports
// and the three controls, started, drawn and composed as the program does.
// Snapshots, clips, the benchmarks and the tests all make their pictures
// through it.
#pragma once

#include <cstdint>

#include "image_view_port.h"
#include "scene_picture.h"
#include "sim/scenario.h"
#include "sim/view_layout.h"
#include "toolkit/image_view.h"

class THeadlessScene {
public:
  // The views at the window's place and size, the controls holding `settings`.
  explicit THeadlessScene(const TScenarioSettings& settings = {});
  THeadlessScene(const THeadlessScene&) = delete;
  THeadlessScene& operator=(const THeadlessScene&) = delete;

  // Starts the model as the program does (StartScenario): the settings
  // resize and place both views; FrameCounter becomes firstFrame (0 or 1).
  void Start(int64_t firstFrame) { StartScenario(Controls, firstFrame); }

  // Draws the model's current state into both views (DrawScene).
  void Draw();

  // Both views composed into one picture (ComposeScene) as they show now,
  // in a buffer kept from picture to picture; valid until the next call.
  const TScenePicture& Compose();

  // Draw, then Compose: the picture of the current state.
  const TScenePicture& DrawPicture() {
    Draw();
    return Compose();
  }

  TImageView& Upper() { return Image1; } // water flows toward smaller x; tracks 1 and 2
  TImageView& Lower() { return Image2; } // water flows toward larger x; tracks 3 and 4
  // The controls, for a run that starts the model itself (StartScenario).
  const THeadlessControls& SceneControls() const { return Controls; }

private:
  TImageView Image1{ViewLeft, Image1Top, InitialViewWidth, ViewHeight};
  TImageView Image2{ViewLeft, Image2Top, InitialViewWidth, ViewHeight};
  TImageViewPort Port1{Image1};
  TImageViewPort Port2{Image2};
  THeadlessControls Controls;
  TScenePicture Picture;
};
