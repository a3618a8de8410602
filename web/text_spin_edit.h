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

// A field of the page as its script sees it: the text the person typed, and
// the value the model takes from it.
class TPageField {
public:
  // The text exactly as it stands, whether or not the model can read it.
  virtual const std::u16string& Text() const = 0;
  // The person edited the field (typing, paste, cut, undo): the text is kept
  // as it is, and OnChange runs when it differs from the text before.
  virtual void SetText(std::u16string_view text) = 0;
  // The field loses the focus: a number outside the range is set again,
  // which brings it to the nearer bound; anything else stays.
  virtual void LeaveFocus() = 0;
  // An arrow key: one step up (steps > 0) or down (steps < 0).
  virtual void StepBy(int steps) = 0;
  // The value the model takes from the text.
  virtual int32_t Value() const = 0;

  // Runs once for every change of the text, synchronously; it may set this
  // or another field, which runs that one's OnChange nested.
  std::function<void()> OnChange;

protected:
  ~TPageField() = default;
};

class TTextSpinEdit final : public TSpinEditPort, public TPageField {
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

  const std::u16string& Text() const override { return Current; }
  void SetText(std::u16string_view text) override;
  // An integer outside the range is set again, which clamps it; anything
  // else, text that is no integer included, stays.
  void LeaveFocus() override;
  // One step through SetValue.
  void StepBy(int steps) override;

  int32_t MinValue() const { return Model.MinValue(); }
  int32_t MaxValue() const { return Model.MaxValue(); }

private:
  void Replace(std::u16string_view text);

  TSpinEditModel Model;
  std::u16string Current;
  // Model.Read(Current), read once a change (the animation asks every frame).
  int32_t CurrentValue;
};

// The page's field of a number with up to three decimals (the refractive
// index), read in thousandths (ReadThousandths, "." or "," as the mark). A
// number outside the range is taken at the nearer bound and written there
// when the field loses the focus; a text that names no such number leaves
// the value as it was, which the page then says it uses.
class TDecimalField final : public TPageField {
public:
  // The range and the value it starts with, in thousandths.
  explicit TDecimalField(const TInputRange& input);

  const std::u16string& Text() const override { return Current; }
  void SetText(std::u16string_view text) override;
  void LeaveFocus() override;
  // `steps` steps of 0.001 (up when positive), from the value in use, to the bound at most.
  void StepBy(int steps) override;
  int32_t Value() const override { return CurrentValue; }
  // Whether the text names a number (else the value is the one before).
  bool Readable() const { return ReadThousandths(std::u16string_view(Current), true).has_value(); }

private:
  void Replace(std::u16string_view text);
  void SetThousandths(int32_t thousandths);

  TInputRange Range;
  std::u16string Current;
  int32_t CurrentValue;
};

// A field of whole numbers that may also stand empty, for a setting that can
// be off: the empty text is none (value 0, which its input does not admit),
// any other text reads as the spin edit's (TTextSpinEdit), taken by the
// model within the input's range. The page's wavelength: empty, n is the
// refractive index field's.
class TOptionalSpinEdit final : public TPageField {
public:
  // An input of the table in sim/inputs.h, empty.
  explicit TOptionalSpinEdit(const TInputRange& input);
  TOptionalSpinEdit(const TOptionalSpinEdit&) = delete;
  TOptionalSpinEdit& operator=(const TOptionalSpinEdit&) = delete;

  const std::u16string& Text() const override { return Edit.Text(); }
  void SetText(std::u16string_view text) override { Edit.SetText(text); }
  // An empty field stays empty; any other text as the spin edit's.
  void LeaveFocus() override;
  // From empty, the input's default; else one step of the spin edit.
  void StepBy(int steps) override;
  // 0 when empty, else the spin edit's value brought into the input's range.
  int32_t Value() const override;

private:
  TInputRange Input;
  TTextSpinEdit Edit;
};
