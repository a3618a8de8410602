#include "settings.h"

#include "simulation_state.h"

namespace {

int32_t TruncToPixels(Real length) { return static_cast<int32_t>(Trunc(length)); }

} // namespace

void ClampSpinEdit(TSpinEditPort& control) {
  if (control.Value() < 0) {
    control.SetValue(0);
  }
  if (control.Value() >= 100) {
    control.SetValue(99);
  }
}

void ApplySettings(const TSettingsControls& controls) {
  TSimulationState& s = SimulationState;

  ClampSpinEdit(*controls.SpinEdit1);
  ClampSpinEdit(*controls.SpinEdit2);
  ClampSpinEdit(*controls.SpinEdit3);

  s.FrameSpeedPercent = static_cast<Real>(controls.SpinEdit3->Value());
  s.MoleculeCount = controls.SpinEdit1->Value();
  s.LightSpeed = LightSpeedValue;
  s.FrameVelocity = (s.FrameSpeedPercent / PercentDivisor) * s.LightSpeed;
  const Real p = s.FrameSpeedPercent / PercentDivisor;
  s.LorentzFactor = One / Sqrt(One - p * p);
  s.RingLength = RestRingLength / s.LorentzFactor;
  s.ForwardLightSpeed = s.LightSpeed - s.FrameVelocity;
  s.BackwardLightSpeed = s.LightSpeed + s.FrameVelocity;
  const Real w = static_cast<Real>(controls.SpinEdit2->Value());
  s.WaterVelocity = ((w * s.LightSpeed) / PercentDivisor) * (s.ForwardLightSpeed / s.LightSpeed);

  controls.Image1->SetWidth(TruncToPixels(s.RingLength));
  controls.Image1->SetLeft(0);
  controls.Image2->SetWidth(TruncToPixels(s.RingLength));
  controls.Image2->SetLeft(0);

  for (int i = 0; i < TrackCount; ++i) {
    s.CyclePhase[i] = 0;
    s.PhotonPos[i] = 0;
  }
  s.FrameCounter = 0;
  s.RecalcPending = true;
}

void StartModel(const TSettingsControls& controls) {
  SimulationState.CloseRequested = false;
  SimulationState.FrameCounter = 0;
  ApplySettings(controls);
  SimulationState.RecalcPending = true;
}
