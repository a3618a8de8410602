#include "text_spin_edit.h"

#include <algorithm>

#include "toolkit/spin_edit_rule.h"

namespace {

std::u16string FormatText(int32_t value) {
  const std::string digits = FormatSpinEditValue(value);
  return std::u16string(digits.begin(), digits.end());
}

} // namespace

TTextSpinEdit::TTextSpinEdit(int32_t minValue, int32_t maxValue, int32_t value)
    : Minimum(minValue), Maximum(maxValue), Current(FormatText(ClampSpinEditValue(value, minValue, maxValue))) {}

int32_t TTextSpinEdit::Value() const { return ReadSpinEditValue(std::u16string_view(Current), Minimum); }

void TTextSpinEdit::SetValue(int32_t value) { Replace(FormatText(ClampSpinEditValue(value, Minimum, Maximum))); }

void TTextSpinEdit::SetText(std::u16string_view text) { Replace(text); }

void TTextSpinEdit::LeaveFocus() {
  const int32_t value = Value();
  if (value != ClampSpinEditValue(value, Minimum, Maximum)) {
    SetValue(value);
  }
}

void TTextSpinEdit::StepBy(int steps) {
  if (steps == 0) {
    return;
  }
  // Always exactly one step, as the window's spin edit takes it.
  const int64_t next = int64_t{Value()} + (steps > 0 ? 1 : -1);
  SetValue(static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX)));
}

void TTextSpinEdit::Replace(std::u16string_view text) {
  if (text == Current) {
    return;
  }
  Current.assign(text);
  if (OnChange) {
    OnChange();
  }
}
