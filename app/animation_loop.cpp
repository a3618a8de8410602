#include "animation_loop.h"

#include <QCoreApplication>

#include "main_window.h"
#include "render/animation_frame.h"
#include "sim/simulation_state.h"

TAnimationHooks* AnimationHooks = nullptr;

namespace {

const std::function<void()> NoHook;

} // namespace

void RunAnimation() {
  TForm1& form = *Form1;
  TSimulationState& s = SimulationState;
  form.setVisible(true);
  do {
    AnimateFrame(*form.SettingsControls().SpinEdit1, &form.SceneViews(),
                 AnimationHooks != nullptr ? AnimationHooks->BeforeStep : NoHook);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (AnimationHooks != nullptr && AnimationHooks->AfterDispatch) {
      AnimationHooks->AfterDispatch();
    }
    s.FrameCounter += 1;
  } while (!s.CloseRequested);
}
