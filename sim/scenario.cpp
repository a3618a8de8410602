#include "scenario.h"

#include <initializer_list>

void THeadlessSpinEdit::SetValue(int32_t value) {
  if (MinValue != MaxValue) {
    value = value < MinValue ? MinValue : value > MaxValue ? MaxValue : value;
  }
  if (value == Current) {
    return;
  }
  Current = value;
  if (OnChange != nullptr) {
    OnChange(OnChangeContext);
  }
}

namespace {

void ReapplySettings(void* context) {
  ApplySettings(static_cast<const THeadlessControls*>(context)->Controls());
}

} // namespace

THeadlessControls::THeadlessControls(const TScenarioSettings& settings, TViewPort* image1, TViewPort* image2)
    : SpinEdit1(MoleculesInput, settings.MoleculeCount),
      SpinEdit2(WaterSpeedInput, settings.WaterSpeed),
      SpinEdit3(FrameSpeedInput, settings.FrameSpeed),
      Ports{&SpinEdit1, &SpinEdit2, &SpinEdit3, image1 != nullptr ? image1 : &View1,
            image2 != nullptr ? image2 : &View2} {
  for (THeadlessSpinEdit* edit : {&SpinEdit1, &SpinEdit2, &SpinEdit3}) {
    edit->OnChange = ReapplySettings;
    edit->OnChangeContext = this;
  }
}

void StartScenario(const THeadlessControls& controls, int64_t firstFrame) {
  StartModel(controls.Controls());
  SimulationState.FrameCounter = firstFrame;
}
