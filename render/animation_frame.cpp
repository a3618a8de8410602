#include "animation_frame.h"

#include "sim/propagation.h"
#include "sim/simulation_state.h"

bool AnimateFrame(TSpinEditPort& spinEdit1, const TSceneViews* views, const std::function<void()>& beforeStep) {
  TSimulationState& s = SimulationState;
  // Every test reads the control afresh: a set may have changed it.
  if (spinEdit1.Value() < 0) {
    spinEdit1.SetValue(0);
  }
  if (spinEdit1.Value() >= 100) {
    spinEdit1.SetValue(99);
  }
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
