#include "animation_frame.h"

#include "sim/propagation.h"
#include "sim/settings.h"
#include "sim/simulation_state.h"

bool AnimateFrame(TSpinEditPort& spinEdit1, const TSceneViews* views, const std::function<void()>& beforeStep) {
  TSimulationState& s = SimulationState;
  ClampSpinEdit(spinEdit1);
  s.MoleculeCount = spinEdit1.Value();
  if (s.MoleculeCount == 0) {
    return false;
  }
  if (beforeStep) {
    beforeStep();
  }
  AdvanceSimulation();
  if (views != nullptr) {
    DrawScene(*views);
  }
  return true;
}
