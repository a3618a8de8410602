#include "toolkit/spin_edit.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include "toolkit/spin_edit_rule.h"

namespace {

TSpinEdit::TBeepHook BeepHook = nullptr;

// The size the window lays a spin edit out at (pixels at 96 dpi).
constexpr QSize DesignedSize(57, 22);

QString FormatText(int32_t value) {
  return QString::fromStdString(FormatSpinEditValue(value));
}

// Whether a key press would type text rather than act as a control key or a
// shortcut. Ctrl or Meta (without the Alt of AltGr) makes a shortcut, whatever
// letter the platform puts in the event's text.
bool TypesText(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) {
    return false;
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !(modifiers & Qt::AltModifier)) {
    return false;
  }
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() != QChar::Other_Control; });
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : TSpinEdit(0, 0, 0, parent) {}

TSpinEdit::TSpinEdit(int32_t minValue, int32_t maxValue, int32_t value, QWidget* parent)
    : QAbstractSpinBox(parent), Model(minValue, maxValue) {
  setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
  LastText = QString::fromStdString(Model.TextOfSet(value));
  lineEdit()->setText(LastText);
  // Connected after the initial text, so that building the control raises nothing.
  connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::TextChanged, Qt::DirectConnection);
}

int32_t TSpinEdit::Value() const {
  // Read the UTF-16 text in place: the frame loop reads this several times a frame.
  const QString text = lineEdit()->text();
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
  return Model.Read(units);
}

void TSpinEdit::SetValue(int32_t value) {
  const QString text = QString::fromStdString(Model.TextOfSet(value));
  if (text == lineEdit()->text()) {
    return;
  }
  // The line edit reports the new text at once, and TextChanged runs OnChange.
  lineEdit()->setText(text);
}

QString TSpinEdit::Text() const {
  return lineEdit()->text();
}

TSpinEdit::TBeepHook TSpinEdit::SetBeepHook(TBeepHook hook) {
  return std::exchange(BeepHook, hook);
}

QValidator::State TSpinEdit::validate(QString& /*input*/, int& /*pos*/) const {
  return QValidator::Acceptable;
}

void TSpinEdit::fixup(QString& /*input*/) const {}

void TSpinEdit::stepBy(int steps) {
  if (isReadOnly()) {
    return;
  }
  if (const std::optional<int32_t> next = Model.StepFrom(Value(), steps)) {
    SetValue(*next);
  }
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

QSize TSpinEdit::sizeHint() const {
  return DesignedSize.expandedTo(minimumSizeHint());
}

QSize TSpinEdit::minimumSizeHint() const {
  // Room for the wider of the two bounds, a blank and the caret, as Qt's own
  // spin boxes size themselves, plus what the style adds for frame and arrows.
  ensurePolished();
  const QFontMetrics metrics = fontMetrics();
  const int width = std::max(metrics.horizontalAdvance(FormatText(MinValue()) + u' '),
                             metrics.horizontalAdvance(FormatText(MaxValue()) + u' ')) +
                    2;
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  const QSize contents(width, lineEdit()->minimumSizeHint().height());
  return style()->sizeFromContents(QStyle::CT_SpinBox, &option, contents, this);
}

bool TSpinEdit::event(QEvent* event) {
  switch (event->type()) {
  case QEvent::ShortcutOverride: {
    // Claim Enter before any shortcut or default button can take it, so that
    // keyPressEvent refuses it.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      event->accept();
      return true;
    }
    break;
  }
  case QEvent::InputMethod:
    // QAbstractSpinBox hands input-method text straight to the line edit; it
    // is typing all the same and follows the same rule as keys.
    return FilterInputMethod(static_cast<QInputMethodEvent*>(event));
  default:
    break;
  }
  return QAbstractSpinBox::event(event);
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // Refused and kept here: not passed on to a default button.
    event->accept();
    Beep();
    return;
  case Qt::Key_Up:
  case Qt::Key_PageUp:
    event->accept();
    stepBy(1);
    return;
  case Qt::Key_Down:
  case Qt::Key_PageDown:
    event->accept();
    stepBy(-1);
    return;
  default:
    break;
  }
  if (TypesText(*event) && !IsAllowedTyping(event->text())) {
    event->accept();
    Beep();
    return;
  }
  // Editing keys, control characters and shortcuts (Ctrl+V, Ctrl+X, Ctrl+Z, Ctrl+A) go on to the line edit.
  QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::focusInEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusInEvent(event);
  // The whole text is selected when the focus comes by keyboard or with the
  // window; a click places the caret where it lands, and returning from a
  // popup menu leaves the selection as it was.
  if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) {
    selectAll();
  }
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  // An integer outside the range is set again, which clamps it and raises the
  // change; anything else, including text that is no integer, stays as it is.
  // Only a move of the focus inside the window counts: a popup (the context
  // menu) takes the focus for a moment, and when the window itself is
  // deactivated, hidden or destroyed the control keeps its place as the
  // window's focus (and a handler must not run into a half-destroyed window).
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
    if (const std::optional<int32_t> value = Model.OnLeave(Value())) {
      SetValue(*value);
    }
  }
  // Qt's own handling only stops the arrow repeat and tells the line edit: a
  // spin box of no value type never rewrites its text.
  QAbstractSpinBox::focusOutEvent(event);
}

void TSpinEdit::TextChanged(const QString& text) {
  // The line edit also reports a keystroke that writes the same text again
  // (typing "4" over a selected "4"); that is no change.
  if (text == LastText) {
    return;
  }
  LastText = text;
  if (OnChange) {
    OnChange();
  }
}

bool TSpinEdit::IsAllowedTyping(const QString& text) const {
  const QString decimalPoint = locale().decimalPoint();
  return std::all_of(text.begin(), text.end(), [&decimalPoint](QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || decimalPoint.contains(c);
  });
}

bool TSpinEdit::FilterInputMethod(QInputMethodEvent* event) {
  if (event->commitString().isEmpty() || IsAllowedTyping(event->commitString())) {
    return QAbstractSpinBox::event(event);
  }
  Beep();
  // Keep any composition going, without the refused text.
  QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
  QAbstractSpinBox::event(&withoutCommit);
  event->accept();
  return true;
}

void TSpinEdit::Beep() {
  if (BeepHook != nullptr) {
    BeepHook();
  } else {
    QApplication::beep();
  }
}
