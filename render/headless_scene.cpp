#include "headless_scene.h"

#include "scene_renderer.h"

THeadlessScene::THeadlessScene(const TScenarioSettings& settings) : Controls(settings, &Port1, &Port2) {}

void THeadlessScene::Draw() { DrawScene(TSceneViews{&Image1, &Image2}); }

const TScenePicture& THeadlessScene::Compose() {
  ComposeScene(Image1, Image2, Picture);
  return Picture;
}
