#include "animation_loop.h"

#include <QCoreApplication>

#include "main_window.h"
#include "render/scene_renderer.h"
#include "sim/propagation.h"
#include "sim/simulation_state.h"

TAnimationHooks* AnimationHooks = nullptr;

void RunAnimation() {
  TForm1& form = *Form1;
  TSimulationState& s = SimulationState;
  form.setVisible(true);
  s.RecalcPending = true;
  do {
    TSpinEditPort& moleculeCount = *form.SettingsControls().SpinEdit1;
    ClampSpinEdit(moleculeCount);
    s.MoleculeCount = moleculeCount.Value();
    // A count of 0 can stand in the control while the user types; the step
    // and the drawing divide by it, so such frames keep the last picture.
    if (s.MoleculeCount != 0) {
      if (AnimationHooks != nullptr && AnimationHooks->BeforeStep) {
        AnimationHooks->BeforeStep();
      }
      AdvanceSimulation();
      DrawScene(form.SceneViews());
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (AnimationHooks != nullptr && AnimationHooks->AfterDispatch) {
      AnimationHooks->AfterDispatch();
    }
    s.FrameCounter += 1;
  } while (!s.CloseRequested);
}
