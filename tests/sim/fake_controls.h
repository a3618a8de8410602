// Test doubles of the window's controls for the settings: a spin edit that
// holds text and follows the control's read/set/clamp/change-event rules.
#pragma once

#include <functional>
#include <string>

#include "base/whole_number.h"
#include "sim/inputs.h"
#include "sim/scenario.h"
#include "sim/settings.h"
#include "toolkit/spin_edit_rule.h"

class TFakeSpinEdit final : public TSpinEditPort {
public:
  TFakeSpinEdit(int32_t minValue, int32_t maxValue, int32_t value)
      : MinValue(minValue), MaxValue(maxValue), Text(FormatSpinEditValue(value)) {}

  int32_t Value() const override { return ReadSpinEditValue(Text, MinValue); }
  void SetValue(int32_t value) override {
    const std::string text = FormatSpinEditValue(ClampToRange(value, MinValue, MaxValue));
    if (text == Text) {
      return;
    }
    Text = text;
    ++Changes;
    if (OnChange) {
      OnChange();
    }
  }

  int32_t MinValue;
  int32_t MaxValue;
  std::string Text;         // what the user typed or pasted; changed only by SetValue here
  int Changes = 0;          // change events raised by SetValue
  std::function<void()> OnChange;
};

// The window's three spin edits with their ranges and initial values, wired
// as the window wires them: every change runs ApplySettings on the window's
// state, nested.
struct TFakeWindow {
  TSimulationState State{};
  TFakeSpinEdit SpinEdit1{MoleculesInput.MinValue, MoleculesInput.MaxValue, MoleculesInput.Default};
  TFakeSpinEdit SpinEdit2{WaterSpeedInput.MinValue, WaterSpeedInput.MaxValue, WaterSpeedInput.Default};
  TFakeSpinEdit SpinEdit3{FrameSpeedInput.MinValue, FrameSpeedInput.MaxValue, FrameSpeedInput.Default};
  THeadlessView Image1; // records width and left
  THeadlessView Image2;
  TSettingsControls Controls{&SpinEdit1, &SpinEdit2, &SpinEdit3, &Image1, &Image2};
  int Runs = 0; // ApplySettings runs, outer and nested

  TFakeWindow() {
    for (TFakeSpinEdit* edit : {&SpinEdit1, &SpinEdit2, &SpinEdit3}) {
      edit->OnChange = [this] { Apply(); };
    }
  }
  TFakeWindow(const TFakeWindow&) = delete;
  TFakeWindow& operator=(const TFakeWindow&) = delete;

  void Apply() {
    ++Runs;
    ApplySettings(State, Controls);
  }
};
