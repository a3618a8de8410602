// The spin edit of the web page without a widget: holds the text of the
// page's input field as UTF-16 code units, as the window's spin edit holds
// its text, and reads, sets, steps and clamps on leaving by the same model
// (toolkit/spin_edit_model.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sim/inputs.h"
#include "sim/settings.h"
#include "toolkit/spin_edit_model.h"

class TTextSpinEdit final : public TSpinEditPort {
public:
  // Range first, then the value, clamped to it and written as text; raises no change.
  TTextSpinEdit(int32_t minValue, int32_t maxValue, int32_t value);
  // An input of the table in sim/inputs.h, at its default.
  explicit TTextSpinEdit(const TInputRange& input) : TTextSpinEdit(input.MinValue, input.MaxValue, input.Default) {}

  // The integer in the text, or the minimum when the text is no integer. Never clamps.
  int32_t Value() const override;
  // Clamps to the range and writes decimal text; when the text changes,
  // OnChange runs before this returns.
  void SetValue(int32_t value) override;

  // The text exactly as it stands, whether or not it is an integer.
  const std::u16string& Text() const { return Current; }
  // The person edited the field (typing, paste, cut, undo): the text is kept
  // as it is, and OnChange runs when it differs from the text before.
  void SetText(std::u16string_view text);
  // The field loses the focus: an integer outside the range is set again,
  // which clamps it; anything else, text that is no integer included, stays.
  void LeaveFocus();
  // An arrow key: one step up (steps > 0) or down (steps < 0) through SetValue.
  void StepBy(int steps);

  int32_t MinValue() const { return Model.MinValue(); }
  int32_t MaxValue() const { return Model.MaxValue(); }

  // Runs once for every change of the text, synchronously; it may set this
  // or another spin edit, which runs that one's OnChange nested.
  std::function<void()> OnChange;

private:
  void Replace(std::u16string_view text);

  TSpinEditModel Model;
  std::u16string Current;
  // Model.Read(Current), read once a change (the animation asks every frame).
  int32_t CurrentValue;
};
