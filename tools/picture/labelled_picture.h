// fizeau-trace's labelled pictures (--labels): a snapshot's or a clip's
// picture under the header strip that says the settings, the step, each
// view's water and each row's light (render/label_strip.h), its text drawn
// with Qt. A build without Qt has no fonts to draw with and refuses --labels.
#pragma once

#include <memory>
#include <string>

#include "render/label_strip.h"
#include "render/scene_picture.h"
#include "sim/scenario.h"

// Whether this build draws labelled pictures (with Qt).
bool CanDrawLabels();

// What the strip of a run with `settings` names at the step of FrameCounter `frame`.
TLabelScene LabelSceneOf(const TScenarioSettings& settings, int64_t frame);

// Draws labelled pictures, keeping Qt's GUI layer (started on first use) and
// the picture's buffer from one to the next.
class TPictureLabeller {
public:
  TPictureLabeller();
  ~TPictureLabeller();
  TPictureLabeller(const TPictureLabeller&) = delete;
  TPictureLabeller& operator=(const TPictureLabeller&) = delete;

  // `picture` under the strip of `scene`: LayOutLabelStrip's width, its
  // height plus the picture's; the picture's pixels unchanged at the left
  // below the strip, white right of them. Valid until the next call. On
  // failure (a build without Qt) returns null and sets `error`.
  const TScenePicture* Label(const TScenePicture& picture, const TLabelScene& scene, std::string& error);

private:
  struct TPainter; // Qt's side: the GUI layer and the strip's image
  std::unique_ptr<TPainter> Painter;
  TScenePicture Labelled;
};
