// Building the model's state for given settings and running frames, shared by
// fizeau-trace, the tests and the benchmarks so that all of them run exactly
// the window's code path.
#pragma once

#include <cstdint>

#include "inputs.h"
#include "propagation.h"
#include "settings.h"
#include "simulation_state.h"
#include "view_layout.h"

struct TScenarioSettings {
  int32_t MoleculeCount = MoleculesInput.Default; // 1..99 (1 can stand in the window's control while typing)
  int32_t FrameSpeed = FrameSpeedInput.Default;   // percent, 0..99
  int32_t WaterSpeed = WaterSpeedInput.Default;   // percent, 0..99
};

// A spin edit without a window: holds an integer, clamps on set, and runs its
// change handler when a set changes the value.
class THeadlessSpinEdit final : public TSpinEditPort {
public:
  THeadlessSpinEdit(const TInputRange& range, int32_t value)
      : MinValue(range.MinValue), MaxValue(range.MaxValue), Current(value) {}
  int32_t Value() const override { return Current; }
  void SetValue(int32_t value) override;
  void (*OnChange)(void* context) = nullptr;
  void* OnChangeContext = nullptr;

private:
  int32_t MinValue;
  int32_t MaxValue;
  int32_t Current;
};

// A view without a window: remembers its width and left.
class THeadlessView final : public TViewPort {
public:
  void SetWidth(int32_t width) override { Width = width; }
  void SetLeft(int32_t left) override { Left = left; }
  int32_t Width = InitialViewWidth;
  int32_t Left = ViewLeft;
};

// The three controls and two views of the window, held without a window.
// Pass other views to have ApplySettings resize those instead.
class THeadlessControls {
public:
  explicit THeadlessControls(const TScenarioSettings& settings, TViewPort* image1 = nullptr,
                             TViewPort* image2 = nullptr);
  THeadlessControls(const THeadlessControls&) = delete;
  THeadlessControls& operator=(const THeadlessControls&) = delete;

  const TSettingsControls& Controls() const { return Ports; }

  THeadlessSpinEdit SpinEdit1;
  THeadlessSpinEdit SpinEdit2;
  THeadlessSpinEdit SpinEdit3;
  THeadlessView View1;
  THeadlessView View2;

private:
  TSettingsControls Ports;
};

// Starts the model as the program does (StartModel on the controls), then
// sets FrameCounter to firstFrame (0: the first
// step after start-up; 1: the first step after a change made during a frame).
void StartScenario(const THeadlessControls& controls, int64_t firstFrame);

// Runs `count` frames of the loop without a window: AdvanceSimulation, then
// afterStep() (which sees the FrameCounter the step ran with), then
// FrameCounter + 1. Stops early when afterStep returns false.
template <class AfterStep>
void RunFrames(int64_t count, AfterStep&& afterStep) {
  for (int64_t frame = 0; frame < count; ++frame) {
    AdvanceSimulation();
    if (!afterStep()) {
      return;
    }
    SimulationState.FrameCounter += 1;
  }
}

// Runs `count` frames as RunFrames does, calling afterEachStep() after every
// step and then atPicked() after the steps of every `every`-th frame (every
// >= 1), the first one included: frames F, F + every, F + 2 * every, ... for
// the FrameCounter F the run starts with. Stops early when either returns false.
template <class AtPicked, class AfterEachStep>
void RunEverySthFrame(int64_t count, int64_t every, AtPicked&& atPicked, AfterEachStep&& afterEachStep) {
  int64_t stepsToPicked = 0; // 0: the step that just ran is picked
  RunFrames(count, [&] {
    if (!afterEachStep()) {
      return false;
    }
    const bool picked = stepsToPicked == 0;
    stepsToPicked = picked ? every - 1 : stepsToPicked - 1;
    return !picked || atPicked();
  });
}

// The same without a call after every step.
template <class AtPicked>
void RunEverySthFrame(int64_t count, int64_t every, AtPicked&& atPicked) {
  RunEverySthFrame(count, every, atPicked, [] { return true; });
}
