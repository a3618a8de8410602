/*
 * Gathers the run's settings and one frame number for LayOutLabelStrip.
 */
#include "labelled_picture.h"

TLabelScene LabelSceneOf(const TScenarioSettings& settings, int64_t frame) {
  return {settings.MoleculeCount, settings.FrameSpeed, settings.WaterSpeed, settings.Options, frame};
}
