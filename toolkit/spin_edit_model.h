// The spin edit without a widget: its range and increment, what its text reads
// as, what a set writes, a step of the arrows and the clamp on leaving the
// field. The window's Qt spin edit and the page's field each hold their text
// and raise their change events; every rule they follow is here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TSpinEditModel {
public:
  // Range and increment; equal bounds mean a set does not clamp.
  TSpinEditModel(int32_t minValue, int32_t maxValue, int32_t increment = 1)
      : Minimum(minValue), Maximum(maxValue), Step(increment) {}

  // The lower bound of a set; also what a text that is no integer reads as.
  int32_t MinValue() const { return Minimum; }
  void SetMinValue(int32_t minValue) { Minimum = minValue; }
  // The upper bound of a set.
  int32_t MaxValue() const { return Maximum; }
  void SetMaxValue(int32_t maxValue) { Maximum = maxValue; }
  // What one arrow step adds or takes away.
  int32_t Increment() const { return Step; }
  void SetIncrement(int32_t increment) { Step = increment; }

  // The integer in the text, or MinValue when the text is no integer. Never clamps.
  int32_t Read(std::u16string_view text) const;
  // The value a set of `value` stores: clamped to the range.
  int32_t Clamp(int32_t value) const;
  // The text a set of `value` writes: the clamped value in plain decimal.
  std::string TextOfSet(int32_t value) const;
  // One press of an arrow: the value to set, one Increment up (steps > 0) or
  // down (steps < 0) from `value` whatever the number of steps asked, held
  // within 32 bits; nothing for steps 0.
  std::optional<int32_t> StepFrom(int32_t value, int steps) const;
  // Leaving the field: the value to set again when the text's integer lies
  // outside the range, which clamps it; nothing when the text stays (an
  // integer in range, or text that is no integer).
  std::optional<int32_t> OnLeave(int32_t value) const;

private:
  int32_t Minimum;
  int32_t Maximum;
  int32_t Step;
};
