/*
 * Drives real TSpinEdit controls in a shown window with keys, clicks, wheel events, pastes and
 * focus changes, and compares the text, the value read, the change events and the beeps. The
 * fixture's two controls append the text each change event sees to a vector, so a test checks the
 * order and number of events as well as the end state. Two rules run through the tests: typing,
 * pasting and reading leave a number outside the range alone, while a set, a step or leaving the
 * control clamps it. Events are expected before the call that causes them returns. The focus tests
 * need an active window, which SetUp waits for.
 */
#include "toolkit/spin_edit.h"

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

// Readable QStrings in failure messages (long ones cut short).
void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.left(40).toStdString() << (text.size() > 40 ? "...\"" : "\"");
}

namespace {

// CountBeep is handed over as a plain function with no object to hold a count, so the count lives
// here and SetUp sets it back to 0 for the next test.
int Beeps = 0;
void CountBeep() {
  ++Beeps;
}

// Arrow repeat fast enough for a test to hold an arrow through dozens of steps.
class TFastRepeatStyle : public QProxyStyle {
public:
  // The first hint is the wait in milliseconds before a held arrow starts to repeat, the second
  // the time between repeats. At 5 ms a step, going from 40 to 99 takes about a third of a second.
  // Other hints go to the base style, so the layout stays that of the normal style.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_SpinBox_ClickAutoRepeatThreshold) {
      return 20;
    }
    if (hint == SH_SpinBox_ClickAutoRepeatRate) {
      return 5;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Gives direct access to the inner line edit, to put a text in without focus or keys and to read
// the selection.
QLineEdit* EditorOf(TSpinEdit* spinEdit) {
  return spinEdit->findChild<QLineEdit*>();
}

// Asks the control's own style where the arrow lies, so that clicks land on it under whatever
// style the test runs with. The option is filled by hand, with the control's button symbols and
// frame, because the layout depends on them.
QPoint ArrowCentre(TSpinEdit* spinEdit, bool up) {
  QStyleOptionSpinBox option;
  option.initFrom(spinEdit);
  option.subControls = QStyle::SC_All;
  option.buttonSymbols = spinEdit->buttonSymbols();
  option.frame = spinEdit->hasFrame();
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  const QStyle::SubControl arrow = up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
  const QRect rect = spinEdit->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spinEdit);
  // A click at the centre of an empty rectangle would miss the arrow and show up later as a step
  // that did not happen, so the cause is reported here.
  EXPECT_FALSE(rect.isEmpty()) << "no room for the arrow in a " << spinEdit->width() << " x " << spinEdit->height()
                               << " spin edit";
  return rect.center();
}

// Passes the text of the key event explicitly. QTest::keyClick derives it from the key, which
// cannot give Q with the text "@" or a digit that has no key code of its own.
void SendKey(QWidget* widget, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::sendKeyEvent(QTest::Click, widget, key, text, modifiers);
}

// A row of the window: the molecule count (2..99, at 4) and a percentage (0..99,
// at 40), each recording the text that every change event of it sees.
class SpinEditTest : public testing::Test {
protected:
  void SetUp() override {
    // The hook in place before is kept for TearDown, so that the counting hook does not stay
    // behind for later tests.
    PreviousBeep = TSpinEdit::SetBeepHook(&CountBeep);
    Beeps = 0;
    Window.resize(200, 50);
    Count = new TSpinEdit(2, 99, 4, &Window);
    Count->setGeometry(9, 10, 57, 22);
    Percent = new TSpinEdit(0, 99, 40, &Window);
    Percent->setGeometry(100, 10, 57, 22);
    // Connected before the window is shown, so that an event raised by showing or activating it
    // would be recorded.
    Count->OnChange = [this] { CountTexts.push_back(Count->Text()); };
    Percent->OnChange = [this] { PercentTexts.push_back(Percent->Text()); };
    Window.show();
    Window.activateWindow();
    // Without an active window the controls get no keyboard focus. A failure here makes GoogleTest
    // skip the test body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  }

  void TearDown() override { TSpinEdit::SetBeepHook(PreviousBeep); }

  // Pastes text over the whole text, as the user does with Ctrl+A, Ctrl+V.
  static void Paste(TSpinEdit* spinEdit, const QString& text) {
    // Selecting all first makes the paste replace the old text in one change: "150" over "4"
    // raises one event with "150", not one for the deletion and one for the insertion.
    spinEdit->setFocus(Qt::OtherFocusReason);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(spinEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spinEdit, Qt::Key_V, Qt::ControlModifier);
  }

  // Leaves the control the way the user does: Tab to the next one.
  static void TabAway(TSpinEdit* spinEdit) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(spinEdit->hasFocus());
    QTest::keyClick(spinEdit, Qt::Key_Tab);
    ASSERT_FALSE(spinEdit->hasFocus());
  }

  // Declared before the window, which may still raise events while it goes.
  TSpinEdit::TBeepHook PreviousBeep = nullptr;
  std::vector<QString> CountTexts;
  std::vector<QString> PercentTexts;
  // A widget does not own the style set on it, so the style is declared before Window and outlives
  // the control that uses it.
  TFastRepeatStyle FastRepeat;
  QWidget Window;
  // Both controls are children of Window, which deletes them.
  TSpinEdit* Count = nullptr;
  TSpinEdit* Percent = nullptr;
};

TEST_F(SpinEditTest, BuildingAndShowingRaiseNothing) {
  EXPECT_EQ(Count->Text(), "4");
  EXPECT_EQ(Percent->Text(), "40");
  EXPECT_TRUE(CountTexts.empty());
  EXPECT_TRUE(PercentTexts.empty());

  // The initial value is clamped to the range given before it; equal bounds do not clamp.
  EXPECT_EQ(TSpinEdit(2, 99, 150).Text(), "99");
  EXPECT_EQ(TSpinEdit(2, 99, 0).Text(), "2");
  EXPECT_EQ(TSpinEdit(5, 5, 150).Text(), "150");
  TSpinEdit unset;
  EXPECT_EQ(unset.Text(), "0");
  EXPECT_EQ(unset.Increment(), 1);
}

TEST_F(SpinEditTest, SetValueRaisesOnceBeforeReturningWhenTheTextChanges) {
  std::vector<int32_t> valuesSeen;
  // Replaces the fixture's recorder and reads the value inside the handler, which shows that the
  // new text is already in place when the event is raised.
  Percent->OnChange = [&] { valuesSeen.push_back(Percent->Value()); };

  Percent->SetValue(50);
  EXPECT_EQ(valuesSeen, std::vector<int32_t>{50});
  Percent->SetValue(50);
  EXPECT_EQ(valuesSeen.size(), 1u) << "same text, no event";
  Percent->SetValue(150);
  Percent->SetValue(120); // clamps to the 99 already there
  Percent->SetValue(-5);
  // Five sets raise three events: 50, then 99 from 150, then 0 from -5. The second 50 and the 120
  // leave the text as it was.
  EXPECT_EQ(valuesSeen, (std::vector<int32_t>{50, 99, 0}));
  EXPECT_EQ(Percent->Text(), "0");
  EXPECT_EQ(Beeps, 0);
}

// ---- Steps: every way of stepping moves exactly one Increment through SetValue.

enum class TStepWay { ArrowButton, ArrowKey, PageKey, CtrlArrowKey, Wheel, CtrlWheel };

// Used in the names of the generated tests, where GoogleTest takes only letters, digits and
// underscores. The switch has no default, so a compiler can warn when an enumerator is added
// without a name.
std::string Name(TStepWay way) {
  switch (way) {
  case TStepWay::ArrowButton: return "ArrowButton";
  case TStepWay::ArrowKey: return "ArrowKey";
  case TStepWay::PageKey: return "PageKey";
  case TStepWay::CtrlArrowKey: return "CtrlArrowKey";
  case TStepWay::Wheel: return "Wheel";
  case TStepWay::CtrlWheel: return "CtrlWheel";
  }
  return "?";
}

// Makes one user action, not necessarily one unit of Qt's own stepping: a Qt spin box by itself
// moves ten steps for PageUp, PageDown and Ctrl with an arrow key. QTest sends the key to the
// widget given, focused or not, so the key ways work while the focus is elsewhere.
void StepOnce(TSpinEdit* spinEdit, bool up, TStepWay way) {
  switch (way) {
  case TStepWay::ArrowButton:
    QTest::mouseClick(spinEdit, Qt::LeftButton, Qt::NoModifier, ArrowCentre(spinEdit, up));
    return;
  case TStepWay::ArrowKey:
    QTest::keyClick(spinEdit, up ? Qt::Key_Up : Qt::Key_Down);
    return;
  case TStepWay::PageKey:
    QTest::keyClick(spinEdit, up ? Qt::Key_PageUp : Qt::Key_PageDown);
    return;
  case TStepWay::CtrlArrowKey:
    QTest::keyClick(spinEdit, up ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
    return;
  case TStepWay::Wheel:
  case TStepWay::CtrlWheel: {
    // Two notches in one event, as a fast wheel sends them: still one step.
    const QPointF centre = QRectF(spinEdit->rect()).center();
    // Qt counts 120 units of angle for one notch, so 240 is two. The event may live on the stack
    // because sendEvent delivers it before returning.
    QWheelEvent wheel(centre, spinEdit->mapToGlobal(centre), QPoint(), QPoint(0, up ? 240 : -240), Qt::NoButton,
                      way == TStepWay::CtrlWheel ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(spinEdit, &wheel);
    return;
  }
  }
}

struct TStepCase {
  const char* Name;
  bool MoleculeCount; // the 2..99 control, else the 0..99 one
  const char* Start;  // text before the step
  bool Up;
  const char* Expected; // text after the step; an event was raised when it differs from Start
};

// GoogleTest finds PrintTo through the namespace of its argument, so these overloads must stay
// beside their types. Without them a failure would show a row as raw bytes.
void PrintTo(const TStepCase& row, std::ostream* os) {
  *os << row.Name;
}
void PrintTo(TStepWay way, std::ostream* os) {
  *os << Name(way);
}

// SpinEditTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class SpinEditStep : public SpinEditTest, public testing::WithParamInterface<std::tuple<TStepCase, TStepWay>> {};

TEST_P(SpinEditStep, StepsOneIncrementThroughTheSetter) {
  const auto& [row, way] = GetParam();
  TSpinEdit* spinEdit = row.MoleculeCount ? Count : Percent;
  TSpinEdit* other = row.MoleculeCount ? Percent : Count;
  std::vector<QString>& texts = row.MoleculeCount ? CountTexts : PercentTexts;
  // The focus elsewhere, so that a click has it to move, and the start text
  // put in as a paste would, without the focus (leaving would clamp it).
  other->setFocus(Qt::OtherFocusReason);
  EditorOf(spinEdit)->setText(row.Start);
  // Drops the event that putting in the start text may have raised, so that what remains comes
  // from the step alone.
  texts.clear();

  StepOnce(spinEdit, row.Up, way);

  EXPECT_EQ(spinEdit->Text(), row.Expected);
  // A step that ends on the text it started from, such as up at 99, must stay silent. Any other
  // step raises one event, with the final text: up from "150" shows "99" and no "151" in between.
  if (QString(row.Expected) == row.Start) {
    EXPECT_TRUE(texts.empty());
  } else {
    EXPECT_EQ(texts, std::vector<QString>{row.Expected});
  }
  if (way == TStepWay::ArrowButton) {
    EXPECT_TRUE(spinEdit->hasFocus()) << "pressing an arrow takes the focus";
  }
  EXPECT_EQ(Beeps, 0);
}

// Nine rows by six ways make 54 tests. A step reads the text, adds or subtracts one and sets the
// result, which clamps: "abc" reads as the minimum 2 and goes up to 3, "-5" goes down to -6 and is
// set as 2, "+7" reads as 7 and comes back as "8" without its sign.
INSTANTIATE_TEST_SUITE_P(
    Ways, SpinEditStep,
    testing::Combine(testing::Values(TStepCase{"UpFrom40", false, "40", true, "41"},
                                     TStepCase{"DownFrom40", false, "40", false, "39"},
                                     TStepCase{"UpAt99", false, "99", true, "99"},
                                     TStepCase{"DownAt0", false, "0", false, "0"},
                                     TStepCase{"DownAtMinimum2", true, "2", false, "2"},
                                     TStepCase{"UpFromLettersReadsMinimum", true, "abc", true, "3"},
                                     TStepCase{"UpFromAboveRangeClamps", true, "150", true, "99"},
                                     TStepCase{"DownFromBelowRangeClamps", true, "-5", false, "2"},
                                     TStepCase{"UpFromSignedRewrites", false, "+7", true, "8"}),
                     testing::Values(TStepWay::ArrowButton, TStepWay::ArrowKey, TStepWay::PageKey,
                                     TStepWay::CtrlArrowKey, TStepWay::Wheel, TStepWay::CtrlWheel)),
    [](const testing::TestParamInfo<SpinEditStep::ParamType>& testInfo) {
      // Gives names such as UpFrom40_ArrowButton, which must be unique within the suite.
      return std::string(std::get<0>(testInfo.param).Name) + "_" + Name(std::get<1>(testInfo.param));
    });

TEST_F(SpinEditTest, HoldingTheUpArrowRepeatsOneEventPerChangeAndStopsAt99) {
  // Set before ArrowCentre is called, since that takes the rectangle from the control's current
  // style.
  Percent->setStyle(&FastRepeat);
  const QPoint up = ArrowCentre(Percent, true);

  QTest::mousePress(Percent, Qt::LeftButton, Qt::NoModifier, up);
  // Ends as soon as the maximum is reached; the ten seconds are a limit for a slow machine.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Percent->Text() == "99"; }, 10000));
  QTest::qWait(100); // twenty more repeats at the maximum
  QTest::mouseRelease(Percent, Qt::LeftButton, Qt::NoModifier, up);
  const size_t eventsAtRelease = PercentTexts.size();
  QTest::qWait(50);

  // The 59 texts from "41" to "99". A value skipped or raised twice, or an event from a repeat at
  // the maximum, would make the lists differ.
  std::vector<QString> expected;
  for (int value = 41; value <= 99; ++value) {
    expected.push_back(QString::number(value));
  }
  EXPECT_EQ(PercentTexts, expected);
  EXPECT_EQ(eventsAtRelease, PercentTexts.size()) << "releasing the arrow stops the repeat";
  EXPECT_EQ(Percent->Text(), "99");
}

// ---- Keys

struct TKeyCase {
  const char* Name;
  Qt::Key Key;
  const char* Text; // UTF-8 of the key event's text
  Qt::KeyboardModifiers Modifiers;
  const char* Expected; // the text of the 0..99 control after the key, from "40" with the caret at the end
};

void PrintTo(const TKeyCase& row, std::ostream* os) {
  *os << row.Name;
}

class SpinEditKey : public SpinEditTest, public testing::WithParamInterface<TKeyCase> {};

TEST_P(SpinEditKey, TakesOnlyNumberKeysAndControlKeys) {
  const TKeyCase& row = GetParam();
  Percent->setFocus(Qt::OtherFocusReason);
  // Puts the caret behind "40" with nothing selected, so that a digit is appended instead of
  // replacing the text.
  QTest::keyClick(Percent, Qt::Key_End);

  SendKey(Percent, row.Key, QString::fromUtf8(row.Text), row.Modifiers);

  EXPECT_EQ(Percent->Text(), row.Expected);
  // A row that expects "40" is a refused key: one beep and no event. The other rows expect the
  // reverse, so a key that is accepted but leaves the text alone cannot be put in this table.
  const bool refused = QString(row.Expected) == "40";
  EXPECT_EQ(Beeps, refused ? 1 : 0);
  EXPECT_EQ(PercentTexts.size(), refused ? 0u : 1u);
}

// Typing is filtered by character, not by result: "407" is above the maximum and "40+" is no
// integer, yet both stay. The AltGr row carries Ctrl and Alt together and is still refused as
// text, not taken for a shortcut. The bytes in the Arabic-Indic row are the UTF-8 form of U+0663,
// a digit in Unicode but not an ASCII one.
INSTANTIATE_TEST_SUITE_P(
    Keys, SpinEditKey,
    testing::Values(TKeyCase{"Digit", Qt::Key_7, "7", Qt::NoModifier, "407"},
                    TKeyCase{"Plus", Qt::Key_Plus, "+", Qt::NoModifier, "40+"},
                    TKeyCase{"Minus", Qt::Key_Minus, "-", Qt::NoModifier, "40-"},
                    TKeyCase{"DecimalPoint", Qt::Key_Period, ".", Qt::NoModifier, "40."},
                    TKeyCase{"KeypadDigit", Qt::Key_5, "5", Qt::KeypadModifier, "405"},
                    TKeyCase{"Backspace", Qt::Key_Backspace, "\b", Qt::NoModifier, "4"},
                    TKeyCase{"Letter", Qt::Key_A, "a", Qt::NoModifier, "40"},
                    TKeyCase{"CapitalLetter", Qt::Key_E, "E", Qt::ShiftModifier, "40"},
                    TKeyCase{"Blank", Qt::Key_Space, " ", Qt::NoModifier, "40"},
                    TKeyCase{"Comma", Qt::Key_Comma, ",", Qt::NoModifier, "40"},
                    TKeyCase{"Asterisk", Qt::Key_Asterisk, "*", Qt::NoModifier, "40"},
                    TKeyCase{"AltGrLetter", Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier, "40"},
                    TKeyCase{"ArabicIndicDigit", Qt::Key_unknown, "\xd9\xa3", Qt::NoModifier, "40"},
                    TKeyCase{"Return", Qt::Key_Return, "\r", Qt::NoModifier, "40"},
                    TKeyCase{"KeypadEnter", Qt::Key_Enter, "\r", Qt::KeypadModifier, "40"}),
    [](const testing::TestParamInfo<TKeyCase>& testInfo) { return std::string(testInfo.param.Name); });

// A dialog clicks its default button when Return or Enter reaches it from a child that did not
// accept the key. The spin edit therefore has to consume both keys, and it beeps for each as for
// any refused key.
TEST_F(SpinEditTest, EnterReachesNoDefaultButton) {
  QDialog dialog;
  auto* spinEdit = new TSpinEdit(0, 99, 40, &dialog);
  auto* button = new QPushButton("OK", &dialog);
  button->setDefault(true);
  QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
  QSignalSpy clicks(button, &QPushButton::clicked);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  spinEdit->setFocus(Qt::OtherFocusReason);

  QTest::keyClick(spinEdit, Qt::Key_Return);
  QTest::keyClick(spinEdit, Qt::Key_Enter, Qt::KeypadModifier);

  EXPECT_EQ(clicks.count(), 0);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Beeps, 2);
  EXPECT_EQ(spinEdit->Text(), "40");
}

TEST_F(SpinEditTest, EditingKeysAndShortcutsWork) {
  Count->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Count, Qt::Key_A, Qt::ControlModifier);
  // Typing over the selection puts "4" in place of "4", so the text does not change and no event
  // is due.
  QTest::keyClicks(Count, "4"); // the same text typed again is no change
  EXPECT_TRUE(CountTexts.empty());

  QTest::keyClicks(Count, "5");                              // "45"
  QTest::keyClick(Count, Qt::Key_Backspace);                 // "4"
  QTest::keyClick(Count, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Count, Qt::Key_C, Qt::ControlModifier);    // copies "4"
  QTest::keyClick(Count, Qt::Key_End);
  QTest::keyClick(Count, Qt::Key_V, Qt::ControlModifier);    // "44"
  QTest::keyClick(Count, Qt::Key_Home);
  QTest::keyClick(Count, Qt::Key_Delete);                    // "4"
  QTest::keyClick(Count, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Count, Qt::Key_X, Qt::ControlModifier);    // ""
  QTest::keyClick(Count, Qt::Key_Z, Qt::ControlModifier);    // undone: "4"

  EXPECT_EQ(CountTexts, (std::vector<QString>{"45", "4", "44", "4", "", "4"}));
  // Ctrl+X wrote the clipboard last, with the "4" it cut.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "4");
  // The letters A, C, V, X and Z come with Ctrl here and act as shortcuts, so they are not refused
  // as typed letters are.
  EXPECT_EQ(Beeps, 0);
}

TEST_F(SpinEditTest, InputMethodTextFollowsTheSameRule) {
  Percent->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Percent, Qt::Key_End);

  QInputMethodEvent letter;
  // Committed text arrives in an input method event, not in a key press, so a filter on key
  // presses alone would let the "x" in.
  letter.setCommitString("x");
  QApplication::sendEvent(Percent, &letter);
  EXPECT_EQ(Percent->Text(), "40");
  EXPECT_EQ(Beeps, 1);

  QInputMethodEvent digit;
  digit.setCommitString("7");
  QApplication::sendEvent(Percent, &digit);
  EXPECT_EQ(Percent->Text(), "407");
  EXPECT_EQ(PercentTexts, std::vector<QString>{"407"});
  // Still the one beep from the letter; the accepted digit adds none.
  EXPECT_EQ(Beeps, 1);
}

// ---- Focus

TEST_F(SpinEditTest, PastedLettersReadAsTheMinimumAndSurviveLeaving) {
  Paste(Count, "abc");
  EXPECT_EQ(CountTexts, std::vector<QString>{"abc"});
  // The text reads as 2, which lies in the range, so leaving finds nothing to clamp and "abc"
  // stays.
  EXPECT_EQ(Count->Value(), 2);

  TabAway(Count);
  EXPECT_EQ(Count->Text(), "abc");
  EXPECT_EQ(CountTexts.size(), 1u);
}

TEST_F(SpinEditTest, TypedOneReadsOneUntilTheFocusLeaves) {
  Count->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Count, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Count, "1");
  EXPECT_EQ(Count->Value(), 1);
  // The second read would differ if the first had written the clamped 2 back.
  EXPECT_EQ(Count->Value(), 1) << "a read does not clamp";
  EXPECT_EQ(Count->Text(), "1");

  TabAway(Count);
  EXPECT_EQ(Count->Text(), "2");
  // One event from typing over the selection and one from the clamp on leaving; the two reads in
  // between raise none.
  EXPECT_EQ(CountTexts, (std::vector<QString>{"1", "2"}));
}

TEST_F(SpinEditTest, LeavingTheWindowIsNoLossOfFocusInside) {
  Count->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Count, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(Count, "1");

  // Activating a second window takes the keyboard focus from Count without moving it to another
  // control of its own window. That must not count as leaving, or the "1" would turn into "2"
  // while the user looks elsewhere.
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  elsewhere.hide();
  EXPECT_EQ(Count->Text(), "1");

  Window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  // Qt gives the focus back to the control that had it when its window becomes active again, so
  // the Tab below starts from Count.
  ASSERT_TRUE(Count->hasFocus());
  EXPECT_EQ(Count->Text(), "1");
  TabAway(Count);
  // The "2" comes from the Tab at the end; switching windows added no event.
  EXPECT_EQ(CountTexts, (std::vector<QString>{"1", "2"}));
}

TEST_F(SpinEditTest, TabAndWindowActivationSelectTheWholeText) {
  Percent->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Percent, Qt::Key_Tab); // wraps round to the first control
  ASSERT_TRUE(Count->hasFocus());
  EXPECT_EQ(EditorOf(Count)->selectedText(), "4");

  QWidget window;
  auto* first = new TSpinEdit(0, 99, 0, &window);
  // A second control, owned by the window, so that activation has two to choose from and must pick
  // the first.
  new TSpinEdit(2, 99, 4, &window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(first->hasFocus());
  EXPECT_EQ(EditorOf(first)->selectedText(), "0");
}

// ---- Hostile text: never a crash, the text stays exactly as pasted, a read
// follows the rule, and leaving rewrites only an integer outside the range.

struct TPasteCase {
  // Read and AtLeave are separate because reading does not clamp: "150" reads as 150 and becomes
  // "99" when the focus leaves.
  const char* Name;
  QString Pasted;
  int32_t Read;    // by the 2..99 control
  QString AtLeave; // the text once the focus has left
};

void PrintTo(const TPasteCase& row, std::ostream* os) {
  *os << row.Name;
}

class SpinEditPaste : public SpinEditTest, public testing::WithParamInterface<TPasteCase> {};

TEST_P(SpinEditPaste, KeepsTheTextAndReadsByTheRule) {
  const TPasteCase& row = GetParam();
  Paste(Count, row.Pasted);
  EXPECT_EQ(Count->Text(), row.Pasted);
  EXPECT_EQ(Count->Value(), row.Read);
  EXPECT_EQ(Count->Text(), row.Pasted) << "a read changes nothing";
  EXPECT_EQ(CountTexts, std::vector<QString>{row.Pasted});

  TabAway(Count);
  EXPECT_EQ(Count->Text(), row.AtLeave);
  // Equal texts mean that leaving set nothing, so the paste's event stays the only one. Otherwise
  // the clamp adds exactly one more.
  if (row.AtLeave == row.Pasted) {
    EXPECT_EQ(CountTexts.size(), 1u);
  } else {
    EXPECT_EQ(CountTexts, (std::vector<QString>{row.Pasted, row.AtLeave}));
  }
  // Pasting is not filtered as typing is: letters that would beep as keys go in silently.
  EXPECT_EQ(Beeps, 0);
}

// Three kinds of text. What is no integer or does not fit 32 bits reads as 2 and stays. An integer
// within 2..99 keeps its spelling, so "007" is not rewritten to "7". An integer outside the range
// is replaced by the nearer bound, as "0" by "2" and "2147483647" by "99".
INSTANTIATE_TEST_SUITE_P(
    Texts, SpinEditPaste,
    testing::Values(TPasteCase{"Empty", "", 2, ""}, TPasteCase{"Minus", "-", 2, "-"},
                    TPasteCase{"Plus", "+", 2, "+"}, TPasteCase{"Exponent", "1e3", 2, "1e3"},
                    TPasteCase{"DecimalPoint", "1.5", 2, "1.5"},
                    TPasteCase{"ArabicIndicThree", QString(QChar(0x0663)), 2, QString(QChar(0x0663))},
                    TPasteCase{"TwentyNines", "99999999999999999999", 2, "99999999999999999999"},
                    TPasteCase{"LeadingBlank", " 7", 2, " 7"}, TPasteCase{"TrailingBlank", "7 ", 2, "7 "},
                    TPasteCase{"TenThousandDigits", QString(10000, u'7'), 2, QString(10000, u'7')},
                    TPasteCase{"PlusSevenInRange", "+7", 7, "+7"}, TPasteCase{"LeadingZeros", "007", 7, "007"},
                    TPasteCase{"Zero", "0", 0, "2"}, TPasteCase{"One", "1", 1, "2"},
                    TPasteCase{"Negative", "-5", -5, "2"}, TPasteCase{"Above", "150", 150, "99"},
                    TPasteCase{"Int32Max", "2147483647", INT32_MAX, "99"},
                    TPasteCase{"Int32Min", "-2147483648", INT32_MIN, "2"}),
    [](const testing::TestParamInfo<TPasteCase>& testInfo) { return std::string(testInfo.param.Name); });

// ---- Re-entry: a change handler may set this or another spin edit.

TEST_F(SpinEditTest, HandlerMaySetItsOwnControl) {
  // As the settings do: clamp by setting the value read, which raises again, nested.
  Count->OnChange = [this] {
    // Recorded before the set, so the outer event comes first. The set of 150 clamps to 99 and
    // raises the nested event; there the set of 99 leaves the text as it is, which ends the
    // recursion.
    CountTexts.push_back(Count->Text());
    Count->SetValue(Count->Value());
  };
  Paste(Count, "150");
  EXPECT_EQ(CountTexts, (std::vector<QString>{"150", "99"}));
  EXPECT_EQ(Count->Text(), "99");
}

TEST_F(SpinEditTest, HandlersMaySetEachOtherNested) {
  std::vector<std::string> log;
  Percent->OnChange = [&] {
    log.push_back("enter Percent " + Percent->Text().toStdString());
    Count->SetValue(Percent->Value());
    log.push_back("leave Percent");
  };
  Count->OnChange = [&] {
    log.push_back("enter Count " + Count->Text().toStdString());
    Percent->SetValue(Count->Value());
    log.push_back("leave Count");
  };

  // The value 41 lies in both ranges, so Count takes it unclamped. When Count's handler sets
  // Percent to 41 again the text is the same, no event follows, and the loop between the two ends
  // after one round.
  Percent->SetValue(41);

  // Count's lines lie between Percent's two, which shows that the nested event runs to its end
  // inside SetValue and is not queued.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Percent 41", "enter Count 41", "leave Count", "leave Percent"}));
  EXPECT_EQ(Count->Text(), "41");
  EXPECT_EQ(Percent->Text(), "41");
}

} // namespace
