/*
 * Holds the text and value behind the page's input fields. Edits, steps and corrections on leaving
 * all end in a Replace, which ignores equal text and otherwise stores the text, derives the value
 * and then calls OnChange. The optional field delegates to an inner spin edit and treats empty
 * text apart.
 */
#include "text_spin_edit.h"

#include <algorithm>
#include <optional>

namespace {

// Widens char by char, which is right only for ASCII such as digits, sign and decimal mark.
std::u16string Units(const std::string& digits) { return std::u16string(digits.begin(), digits.end()); }

} // namespace

// The initializers rely on the members' declaration order: Model, then Current, then CurrentValue.
TTextSpinEdit::TTextSpinEdit(int32_t minValue, int32_t maxValue, int32_t value)
    : Model(minValue, maxValue), Current(Units(Model.TextOfSet(value))), CurrentValue(Model.Read(Current)) {}

int32_t TTextSpinEdit::Value() const { return CurrentValue; }

void TTextSpinEdit::SetValue(int32_t value) { Replace(Units(Model.TextOfSet(value))); }

void TTextSpinEdit::SetText(std::u16string_view text) { Replace(text); }

void TTextSpinEdit::LeaveFocus() {
  if (const std::optional<int32_t> value = Model.OnLeave(Value())) {
    SetValue(*value);
  }
}

void TTextSpinEdit::StepBy(int steps) {
  if (const std::optional<int32_t> next = Model.StepFrom(Value(), steps)) {
    SetValue(*next);
  }
}

void TTextSpinEdit::Replace(std::u16string_view text) {
  if (text == Current) {
    return;
  }
  Current.assign(text);
  // Set before OnChange, since the handler may read Value() or set this field again, nested.
  CurrentValue = Model.Read(Current);
  if (OnChange) {
    OnChange();
  }
}

TDecimalField::TDecimalField(const TInputRange& input)
    : Range(input), Current(Units(ThousandthsText(input.Default))), CurrentValue(input.Default) {}

void TDecimalField::SetText(std::u16string_view text) { Replace(text); }

void TDecimalField::LeaveFocus() {
  const std::optional<int32_t> read = ReadThousandths(std::u16string_view(Current), true);
  if (read && (*read < Range.MinValue || *read > Range.MaxValue)) {
    // Replace has already clamped CurrentValue: with bounds 1000 and 2000, a text read as 2500
    // left 2000, which is now written out.
    SetThousandths(CurrentValue);
  }
}

void TDecimalField::StepBy(int steps) {
  if (steps == 0) {
    return;
  }
  // (A step count is far from the limits of int32_t: the page steps by 1 or 10.)
  SetThousandths(std::clamp(CurrentValue + steps, Range.MinValue, Range.MaxValue));
}

void TDecimalField::SetThousandths(int32_t thousandths) { Replace(Units(ThousandthsText(thousandths))); }

void TDecimalField::Replace(std::u16string_view text) {
  if (text == Current) {
    return;
  }
  Current.assign(text);
  if (const std::optional<int32_t> read = ReadThousandths(std::u16string_view(Current), true)) {
    CurrentValue = std::clamp(*read, Range.MinValue, Range.MaxValue);
  }
  if (OnChange) {
    OnChange();
  }
}

TOptionalSpinEdit::TOptionalSpinEdit(const TInputRange& input) : Input(input), Edit(input) {
  // Emptied before the handler is attached, so construction raises no change.
  Edit.SetText(u"");
  Edit.OnChange = [this] {
    if (OnChange) {
      OnChange();
    }
  };
}

void TOptionalSpinEdit::LeaveFocus() {
  if (!Text().empty()) {
    Edit.LeaveFocus();
  }
}

void TOptionalSpinEdit::StepBy(int steps) {
  if (steps == 0) {
    return;
  }
  if (Text().empty()) {
    // The count is not added here: -10 from empty also gives the default.
    Edit.SetValue(Input.Default);
  } else {
    Edit.StepBy(steps);
  }
}

// Edit.Value() does not clamp, so a number still being typed may lie outside the range.
int32_t TOptionalSpinEdit::Value() const { return Text().empty() ? 0 : Input.Clamp(Edit.Value()); }
