#include "spin_edit_model.h"

#include <algorithm>

#include "base/whole_number.h"
#include "spin_edit_rule.h"

int32_t TSpinEditModel::Read(std::u16string_view text) const { return ReadSpinEditValue(text, Minimum); }

int32_t TSpinEditModel::Clamp(int32_t value) const { return ClampToRange(value, Minimum, Maximum); }

std::string TSpinEditModel::TextOfSet(int32_t value) const { return FormatSpinEditValue(Clamp(value)); }

std::optional<int32_t> TSpinEditModel::StepFrom(int32_t value, int steps) const {
  if (steps == 0) {
    return std::nullopt;
  }
  // Qt asks for ten steps on PageUp, Ctrl+arrow or Ctrl+wheel, and for several
  // on a fast wheel; the control always takes exactly one.
  const int64_t next = int64_t{value} + (steps > 0 ? int64_t{Step} : -int64_t{Step});
  return static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
}

std::optional<int32_t> TSpinEditModel::OnLeave(int32_t value) const {
  if (value == Clamp(value)) {
    return std::nullopt;
  }
  return value;
}
