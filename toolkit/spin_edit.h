// The spin edit: a one-line integer field with up and down arrows whose text
// may hold anything the user pastes. What the text reads as, what a set
// writes, a step and the clamp on leaving are the widget-free model of
// spin_edit_model.h; this widget only wires keys, arrows and focus to it.
#pragma once

#include <cstdint>
#include <functional>

#include <QAbstractSpinBox>
#include <QString>

#include "toolkit/spin_edit_model.h"

class QInputMethodEvent;

class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT

public:
  // Range 0..0 (no clamping) and text "0".
  explicit TSpinEdit(QWidget* parent = nullptr);
  // Range first, then the value, clamped to it; raises no change event.
  TSpinEdit(int32_t minValue, int32_t maxValue, int32_t value, QWidget* parent = nullptr);

  // The lower bound of a set; also what a text that is no integer reads as.
  int32_t MinValue() const { return Model.MinValue(); }
  // Stores the bound only: the text is not re-clamped.
  void SetMinValue(int32_t minValue) { Model.SetMinValue(minValue); }
  // The upper bound of a set; when it equals MinValue, sets do not clamp.
  int32_t MaxValue() const { return Model.MaxValue(); }
  // Stores the bound only: the text is not re-clamped.
  void SetMaxValue(int32_t maxValue) { Model.SetMaxValue(maxValue); }
  // What one arrow step adds or takes away (1 unless changed).
  int32_t Increment() const { return Model.Increment(); }
  void SetIncrement(int32_t increment) { Model.SetIncrement(increment); }

  // The integer in the text, or MinValue when the text is no integer. Never
  // clamps, never changes the text, allocates nothing.
  int32_t Value() const;
  // Clamps to [MinValue, MaxValue] and writes the number as decimal text. When
  // the text changes, OnChange runs before this returns; otherwise nothing.
  void SetValue(int32_t value);
  // The text exactly as it stands, whether or not it is an integer.
  QString Text() const;

  // Runs once for every change of the text (typing, paste, cut, undo, arrows,
  // SetValue), synchronously, and only then. It may call SetValue on this or
  // any other spin edit; such a change runs OnChange again, nested.
  std::function<void()> OnChange;

  // Where refused keys beep; nullptr (the default) is QApplication::beep().
  // Returns the previous hook.
  using TBeepHook = void (*)();
  static TBeepHook SetBeepHook(TBeepHook hook);

  // Any text may stand in the field: everything is acceptable, nothing is fixed up.
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  // Every arrow, key, wheel turn or menu step moves by one Increment in the
  // direction of the sign of steps, through SetValue.
  void stepBy(int steps) override;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  // Both arrows always enabled, so that holding one keeps repeating even at a
  // bound (where the steps change nothing).
  StepEnabled stepEnabled() const override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void TextChanged(const QString& text);
  bool IsAllowedTyping(const QString& text) const;
  bool FilterInputMethod(QInputMethodEvent* event);
  static void Beep();

  TSpinEditModel Model;
  QString LastText; // the text OnChange last saw; a "change" to the same text is none
};
