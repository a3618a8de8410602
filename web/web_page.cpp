#include "web_page.h"

#include <algorithm>
#include <optional>

#include "render/animation_frame.h"
#include "sim/simulation_state.h"
#include "toolkit/spin_edit_rule.h"

TAddressFrame ReadAddressFrame(std::u16string_view text) {
  if (const std::optional<int32_t> value = ParseSpinEditInteger(text)) {
    if (*value < 0) {
      return {0, TFrameReading::OutOfRange};
    }
    return {*value, TFrameReading::InRange};
  }
  // Too many digits for the rule's 32 bits is still a whole number, only a far one.
  const bool negative = !text.empty() && text.front() == u'-';
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    text.remove_prefix(1);
  }
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
    return c >= u'0' && c <= u'9';
  });
  if (!digits) {
    return {0, TFrameReading::NoNumber};
  }
  return {negative ? 0 : LastAddressFrame, TFrameReading::OutOfRange};
}

void TRgbaPresenter::PresentPicture() {
  const TCanvas* picture = View.Picture();
  ShownWidth = std::max(View.Width(), 0);
  ShownHeight = std::max(View.Height(), 0);
  Rgba.resize(static_cast<size_t>(ShownWidth) * static_cast<size_t>(ShownHeight) * 4);
  const int32_t pictureWidth = picture != nullptr ? picture->Width() : 0;
  const int32_t pictureHeight = picture != nullptr ? picture->Height() : 0;
  uint8_t* out = Rgba.data();
  for (int32_t y = 0; y < ShownHeight; ++y) {
    const TColor* row = y < pictureHeight ? picture->ScanLine(y) : nullptr;
    for (int32_t x = 0; x < ShownWidth; ++x) {
      const TColor color = row != nullptr && x < pictureWidth ? row[x] : ColorWhite;
      *out++ = static_cast<uint8_t>(color >> 16);
      *out++ = static_cast<uint8_t>(color >> 8);
      *out++ = static_cast<uint8_t>(color);
      *out++ = 255;
    }
  }
  Changed = true;
}

void TRgbaPresenter::PlacementChanged() {
  if (View.Width() != ShownWidth || View.Height() != ShownHeight) {
    PresentPicture();
  }
}

bool TRgbaPresenter::TakeChanged() {
  const bool changed = Changed;
  Changed = false;
  return changed;
}

TWebPage::TWebPage() {
  Image1.SetPresenter(&Presenter1);
  Image2.SetPresenter(&Presenter2);
  // SpinEdit2Change serves the molecule count and the water speed,
  // SpinEdit3Change the frame speed; both only apply the settings.
  for (TTextSpinEdit* edit : {&SpinEdit1, &SpinEdit2, &SpinEdit3}) {
    edit->OnChange = [this] { Restart(); };
  }
}

TTextSpinEdit* TWebPage::SpinEdit(int number) {
  switch (number) {
  case 1:
    return &SpinEdit1;
  case 2:
    return &SpinEdit2;
  case 3:
    return &SpinEdit3;
  default:
    return nullptr;
  }
}

void TWebPage::Start() {
  // The window's pictures come into being at its first frame, 918 x 86.
  Image1.Canvas();
  Image2.Canvas();
  Presenter1.PresentPicture();
  Presenter2.PresentPicture();
  Shown = -1;
  ShownSimTime = 0;
  // From here a set in the clamps of ApplySettings runs it again nested, as in the window.
  Started = true;
  StartModel(Controls);
  Restarted = false;
}

int64_t TWebPage::RunFrames(int64_t count, bool drawLast) {
  int64_t stepped = 0;
  for (int64_t frame = 0; frame < count; ++frame) {
    const bool draw = drawLast && frame + 1 == count;
    if (!AnimateFrame(SpinEdit1, draw ? &Views : nullptr)) {
      break;
    }
    // The clamp may have restarted the model; the step ran with this counter either way.
    Restarted = false;
    ++stepped;
    if (draw) {
      Shown = SimulationState.FrameCounter;
      ShownSimTime = SimulationState.SimTime;
    }
    SimulationState.FrameCounter += 1;
  }
  return stepped;
}

void TWebPage::Restart() {
  if (!Started) {
    return;
  }
  ApplySettings(Controls);
  Shown = -1;
  ShownSimTime = 0;
  Restarted = true;
}

bool TWebPage::ShowRestart() {
  if (!Restarted) {
    return false;
  }
  Restarted = false;
  RunFrames(1);
  return true;
}

void TWebPage::RestartScene() {
  if (!Started) {
    return;
  }
  Restart();
  ShowRestart();
}

int32_t TWebPage::TrackedColumn(int track) const {
  if (track < 1 || track > TrackCount || Shown < 0) {
    return -1;
  }
  const TSimulationState& s = SimulationState;
  return PhotonCopyColumn(TRingRemainder(s.RingLength), 0, s.MoleculeSpacing, s.PhotonPos[track - 1]);
}

int32_t TWebPage::TrackRow(int track) {
  switch (track) {
  case 1:
  case 3:
    return ForwardTrackRow;
  case 2:
  case 4:
    return BackwardTrackRow;
  default:
    return -1;
  }
}

bool TWebPage::EditText(int number, std::u16string_view text) {
  if (TTextSpinEdit* edit = SpinEdit(number)) {
    edit->SetText(text);
  }
  return ShowRestart();
}

bool TWebPage::LeaveField(int number) {
  if (TTextSpinEdit* edit = SpinEdit(number)) {
    edit->LeaveFocus();
  }
  return ShowRestart();
}

bool TWebPage::StepField(int number, int steps) {
  if (TTextSpinEdit* edit = SpinEdit(number)) {
    edit->StepBy(steps);
  }
  return ShowRestart();
}
