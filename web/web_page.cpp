#include "web_page.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "base/whole_number.h"
#include "sim/photon_tracks.h"
#include "sim/propagation.h"

TAddressFrame ReadAddressFrame(std::u16string_view text) {
  const TWholeNumber number = ReadWholeNumber(text, 0, LastAddressFrame);
  switch (number.Reading) {
  case TWholeNumberReading::InRange:
    return {number.Value, TFrameReading::InRange};
  case TWholeNumberReading::Below:
  case TWholeNumberReading::Above:
    return {number.Value, TFrameReading::OutOfRange};
  case TWholeNumberReading::NoNumber:
    break;
  }
  return {0, TFrameReading::NoNumber};
}

namespace {

// Pixels 0xAARRGGBB as the bytes R, G, B, 255 (a canvas's ImageData). On a
// little-endian machine that is red and blue swapped in each word, done two
// pixels at a time.
void WriteRgba(const TColor* from, int32_t count, uint8_t* out) {
  int32_t x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t Green = 0x0000ff000000ff00u;
    constexpr uint64_t Blue = 0x000000ff000000ffu;
    constexpr uint64_t Alpha = 0xff000000ff000000u;
    for (; x + 2 <= count; x += 2) {
      uint64_t pair;
      std::memcpy(&pair, from + x, sizeof pair);
      pair = Alpha | (pair & Green) | ((pair & Blue) << 16) | ((pair >> 16) & Blue);
      std::memcpy(out, &pair, sizeof pair);
      out += sizeof pair;
    }
  }
  for (; x < count; ++x) {
    const TColor color = from[x];
    out[0] = static_cast<uint8_t>(color >> 16);
    out[1] = static_cast<uint8_t>(color >> 8);
    out[2] = static_cast<uint8_t>(color);
    out[3] = 255;
    out += 4;
  }
}

// How much a pixel of a view tells, as ReduceRgba ranks it: 3 a followed
// photon (red), 2 a photon (black), 1 any other colour (a molecule's blue),
// 0 the white ground.
int ColourRank(const uint8_t* pixel) {
  const TColor color = RgbColor(pixel[0], pixel[1], pixel[2]);
  return color == ColorWhite ? 0 : color == ColorRed ? 3 : color == ColorBlack ? 2 : 1;
}

} // namespace

void ReduceRgba(const uint8_t* from, int32_t width, int32_t height, uint8_t* to, int32_t toWidth, int32_t toHeight) {
  std::vector<int32_t> columns(static_cast<size_t>(width));
  for (int32_t x = 0; x < width; ++x) {
    columns[static_cast<size_t>(x)] = static_cast<int32_t>(int64_t{x} * toWidth / width);
  }
  std::vector<uint8_t> ranks(static_cast<size_t>(toWidth) * static_cast<size_t>(toHeight), 0);
  std::fill_n(to, ranks.size() * 4, uint8_t{255});
  for (int32_t y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(int64_t{y} * toHeight / height) * static_cast<size_t>(toWidth);
    const uint8_t* pixel = from + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int32_t x = 0; x < width; ++x, pixel += 4) {
      const int rank = ColourRank(pixel);
      const size_t at = row + static_cast<size_t>(columns[static_cast<size_t>(x)]);
      // The white ground is there already; an equal rank keeps the first.
      if (rank > ranks[at]) {
        ranks[at] = static_cast<uint8_t>(rank);
        std::memcpy(to + at * 4, pixel, 4);
      }
    }
  }
}

void TRgbaPresenter::PresentPicture() {
  const TCanvas* picture = View.Picture();
  ShownWidth = std::max(View.Width(), 0);
  ShownHeight = std::max(View.Height(), 0);
  Rgba.resize(static_cast<size_t>(ShownWidth) * static_cast<size_t>(ShownHeight) * 4);
  // Where the view is larger than its picture, the rest shows white.
  const int32_t width = picture != nullptr ? std::min(picture->Width(), ShownWidth) : 0;
  const int32_t height = picture != nullptr ? std::min(picture->Height(), ShownHeight) : 0;
  static const TColor White[1] = {ColorWhite};
  uint8_t* out = Rgba.data();
  for (int32_t y = 0; y < ShownHeight; ++y) {
    if (y < height) {
      WriteRgba(picture->ScanLine(y), width, out);
      out += static_cast<size_t>(width) * 4;
    }
    for (int32_t x = y < height ? width : 0; x < ShownWidth; ++x) {
      WriteRgba(White, 1, out);
      out += 4;
    }
  }
  Changed = true;
}

void TRgbaPresenter::PlacementChanged() {
  if (View.Width() != ShownWidth || View.Height() != ShownHeight) {
    PresentPicture();
  }
}

const std::vector<uint8_t>& TRgbaPresenter::Reduced(int32_t width, int32_t height) {
  if (width < 1 || width > ShownWidth || height < 1 || height > ShownHeight) {
    ReducedRgba.clear();
    return ReducedRgba;
  }
  ReducedRgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  ReduceRgba(Rgba.data(), ShownWidth, ShownHeight, ReducedRgba.data(), width, height);
  return ReducedRgba;
}

bool TRgbaPresenter::TakeChanged() {
  const bool changed = Changed;
  Changed = false;
  return changed;
}

TWebPage::TWebPage() {
  Scene.Image1.SetPresenter(&Presenter1);
  Scene.Image2.SetPresenter(&Presenter2);
  // Every change of a field applies the settings, as in the window; the two
  // of the model's options first give it their values.
  for (TPageField* field : {static_cast<TPageField*>(&Molecules), static_cast<TPageField*>(&FrameSpeed),
                            static_cast<TPageField*>(&WaterSpeed)}) {
    field->OnChange = [this] { Restart(); };
  }
  RefractiveIndex.OnChange = [this] {
    Options.RefractiveIndexThousandths = RefractiveIndex.Value();
    Restart();
  };
  Relativistic.OnChange = [this] {
    Options.Molecules = Relativistic.Value() != 0 ? TMoleculeKind::Relativistic : TMoleculeKind::Galilean;
    Restart();
  };
  for (TPageField* field : {static_cast<TPageField*>(&Wavelength), static_cast<TPageField*>(&Dispersive)}) {
    field->OnChange = [this] {
      Options.WavelengthNm = Wavelength.Value();
      Options.Dispersive = Options.WavelengthNm != 0 && Dispersive.Value() != 0;
      Restart();
    };
  }
  SkipFree.OnChange = [this] {
    Options.SkipFree = SkipFree.Value() != 0;
    Restart();
  };
}

TPageField* TWebPage::Field(int index) {
  TPageField* const fields[] = {&Molecules,    &FrameSpeed, &WaterSpeed, &RefractiveIndex,
                                &Relativistic, &Wavelength, &Dispersive, &SkipFree};
  static_assert(std::size(fields) == PageInputCount);
  if (index < 0 || index >= PageInputCount) {
    return nullptr;
  }
  return fields[index];
}

void TWebPage::Start() {
  // The window's pictures come into being at its first frame, 918 x 86.
  Scene.Image1.Canvas();
  Scene.Image2.Canvas();
  Presenter1.PresentPicture();
  Presenter2.PresentPicture();
  Shown = -1;
  ShownSimTime = 0;
  // From here a set in the clamps of ApplySettings runs it again nested, as in the window.
  Started = true;
  Scene.Start();
  Restarted = false;
}

int64_t TWebPage::RunFrames(int64_t count, bool drawLast) {
  int64_t stepped = 0;
  for (int64_t frame = 0; frame < count; ++frame) {
    const bool draw = drawLast && frame + 1 == count;
    if (!Scene.Animate(draw)) {
      break;
    }
    // The clamp may have restarted the model (and its followers); the step
    // ran with this counter either way.
    Restarted = false;
    for (TTrackFollower& follower : Followers) {
      follower.Step(Scene.State);
    }
    Remember();
    ++stepped;
    if (draw) {
      Shown = Scene.State.FrameCounter;
      ShownSimTime = Scene.State.SimTime;
    }
    Scene.State.FrameCounter += 1;
  }
  return stepped;
}

void TWebPage::Restart() {
  if (!Started) {
    return;
  }
  Scene.ApplyInputs();
  Shown = -1;
  ShownSimTime = 0;
  Restarted = true;
  for (TTrackFollower& follower : Followers) {
    follower.Restart();
  }
  for (TRecent& recent : Recent) {
    recent.Frame = -1;
  }
}

namespace {

// Whether a molecule holds track i's photon at the step's time: the
// skip-free step puts it on its molecule while its phase is within the
// hold; the window's step also in the frame its cycle begins.
bool OnMolecule(const TSimulationState& s, int i) {
  if (s.AbsorptionDelay == 0) {
    return false;
  }
  return s.Options.SkipFree ? s.TrackDelay[i] > s.CyclePhase[i] : HeldThisFrame(s.CyclePhase[i], s.TrackDelay[i]);
}

} // namespace

void TWebPage::Remember() {
  const TSimulationState& s = Scene.State;
  TRecent& recent = Recent[static_cast<size_t>(s.FrameCounter % static_cast<int64_t>(Recent.size()))];
  recent.Frame = s.FrameCounter;
  for (int i = 0; i < TrackCount; ++i) {
    recent.Positions[i] = static_cast<double>(s.PhotonPos[i]);
  }
}

TClassroomScene TWebPage::Classroom() const {
  TClassroomScene scene;
  const TSimulationState& s = Scene.State;
  if (Shown < 0 || s.MoleculeCount < 1) {
    return scene;
  }
  scene.RingLength = static_cast<double>(s.RingLength);
  scene.MoleculeSpacing = static_cast<double>(s.MoleculeSpacing);
  scene.Molecules = s.MoleculeCount;
  // The upper view's water flows toward smaller x, the lower view's toward larger x.
  const Real w = Abs(s.WaterVelocity);
  for (int64_t k = 0; k < s.MoleculeCount; ++k) {
    scene.Upper.push_back(static_cast<double>(RingWrap(MoleculePosition(s, k, -w), s.RingLength)));
    scene.Lower.push_back(static_cast<double>(RingWrap(MoleculePosition(s, k, w), s.RingLength)));
  }
  const int64_t size = static_cast<int64_t>(Recent.size());
  for (int i = 0; i < TrackCount; ++i) {
    TClassroomScene::TTrack& track = scene.Tracks[i];
    track.Position = static_cast<double>(s.PhotonPos[i]);
    track.Held = OnMolecule(s, i);
    // The steps since the restart (step 0 on) within the trail's length.
    for (int64_t frame = std::max<int64_t>(Shown - TClassroomScene::TrailFrames, 0); frame < Shown; ++frame) {
      const TRecent& recent = Recent[static_cast<size_t>(frame % size)];
      if (recent.Frame == frame && frame % TClassroomScene::TrailStride == 0) {
        track.Trail.push_back(recent.Positions[i]);
      }
    }
  }
  return scene;
}

const TTrackFollower* TWebPage::Follower(int track) const {
  return track >= 1 && track <= TrackCount ? &Followers[track - 1] : nullptr;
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
  const TSimulationState& s = Scene.State;
  return PhotonCopyColumn(TRingRemainder(s.RingLength), 0, s.MoleculeSpacing, s.PhotonPos[track - 1]);
}

int32_t TWebPage::TrackRow(int track) {
  const TPhotonTrack* photonTrack = PhotonTrack(track);
  return photonTrack != nullptr ? photonTrack->Row : -1;
}

bool TWebPage::EditText(int index, std::u16string_view text) {
  if (TPageField* edit = Field(index)) {
    edit->SetText(text);
  }
  return ShowRestart();
}

bool TWebPage::LeaveField(int index) {
  if (TPageField* edit = Field(index)) {
    edit->LeaveFocus();
  }
  return ShowRestart();
}

bool TWebPage::StepField(int index, int steps) {
  if (TPageField* edit = Field(index)) {
    edit->StepBy(steps);
  }
  return ShowRestart();
}
