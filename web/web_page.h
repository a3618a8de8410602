// The web page's side of the program, without the page: the window's three
// spin edits and two views held as plain objects, the settings and the frame
// work shared with the window applied to them, and each view's picture as
// RGBA pixels for the page's canvases. The page's script drives it through
// the C interface of fizeau_web.cpp.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "measure/track_follower.h"
#include "render/scene.h"
#include "sim/inputs.h"
#include "text_spin_edit.h"
#include "toolkit/image_view.h"

// What a view shows, as the bytes of a canvas's ImageData: Width x Height
// pixels, row by row, each as red, green, blue, alpha.
class TRgbaPresenter final : public TImagePresenter {
public:
  explicit TRgbaPresenter(const TImageView& view) : View(view) {}
  TRgbaPresenter(const TRgbaPresenter&) = delete;
  TRgbaPresenter& operator=(const TRgbaPresenter&) = delete;

  // Copies the view's leftmost Width columns of its picture (white where it
  // has none) into Pixels() and marks them changed.
  void PresentPicture() override;
  // A new width shows another part of the same picture: copied again.
  void PlacementChanged() override;

  const std::vector<uint8_t>& Pixels() const { return Rgba; }
  // The pixels reduced to width x height (ReduceRgba), made anew on each
  // call; empty unless 1 <= width <= Width() and 1 <= height <= Height().
  const std::vector<uint8_t>& Reduced(int32_t width, int32_t height);
  int32_t Width() const { return ShownWidth; }
  int32_t Height() const { return ShownHeight; }
  // Whether the pixels changed since the last call; clears the mark.
  bool TakeChanged();

private:
  const TImageView& View;
  std::vector<uint8_t> Rgba;
  std::vector<uint8_t> ReducedRgba;
  int32_t ShownWidth = 0;
  int32_t ShownHeight = 0;
  bool Changed = false;
};

// A picture of width x height RGBA pixels (`from`) drawn smaller, into
// toWidth x toHeight pixels (`to`, each size from 1 to the picture's), for a
// screen narrower than the picture: picture pixel (x, y) falls on pixel
// (x * toWidth / width, y * toHeight / height), rounded down, and each pixel
// takes the colour of the pixel falling on it that tells most: a red
// (followed) photon before a black one, a photon before a molecule's blue,
// any colour before the white ground. So no photon and no molecule
// vanishes, however small the picture is drawn.
void ReduceRgba(const uint8_t* from, int32_t width, int32_t height, uint8_t* to, int32_t toWidth, int32_t toHeight);

// The last frame an address may name: the largest number the fields' rule
// reads (2^31 - 1).
inline constexpr int64_t LastAddressFrame = INT32_MAX;

// The page's inputs: the scene's, then the step (skip-free or the window's),
// which the page offers as a box of its own.
inline constexpr const TInputRange* PageInputs[] = {&MoleculesInput,    &FrameSpeedInput, &WaterSpeedInput,
                                                    &RefractiveIndexInput, &RelativisticInput, &WavelengthInput,
                                                    &DispersiveInput,   &SkipFreeInput};
inline constexpr int PageInputCount = sizeof PageInputs / sizeof PageInputs[0];

// The scene as the page's classroom view draws it, in the model's own
// positions along the ring (pixels, 0 to RingLength): the molecules of each
// view, and each track's photon with whether a molecule holds it and its
// trail, the places it had over the last TrailFrames steps (oldest first,
// every TrailStride-th step since the restart).
struct TClassroomScene {
  static constexpr int TrailFrames = 200;
  static constexpr int TrailStride = 10;
  struct TTrack {
    double Position = 0;
    bool Held = false;
    std::vector<double> Trail;
  };
  double RingLength = 0;
  double RestLength = RestRingLength; // the ring at rest, which the view's width shows
  double MoleculeSpacing = 0;
  int32_t Molecules = 0; // 0: nothing to draw
  std::vector<double> Upper, Lower;
  TTrack Tracks[TrackCount];
};

// How the address's frame text was read.
enum class TFrameReading {
  InRange,    // a whole number from 0 to LastAddressFrame, taken as it is
  OutOfRange, // a whole number outside that range, brought to the nearer bound
  NoNumber,   // no whole number (letters, a decimal point, blanks, empty): frame 0
};

struct TAddressFrame {
  int64_t Frame;
  TFrameReading Reading;
};

// The frame of the address's `frame` parameter, by the rule of the fields'
// text: an optional sign and ASCII digits make a whole number, of any length;
// one outside 0..LastAddressFrame is brought to the nearer bound, as a field's
// number outside its range is on leaving it; anything else reads as 0, as a
// field reads a text that is no integer as its minimum.
TAddressFrame ReadAddressFrame(std::u16string_view text);

class TWebPage {
public:
  // The controls at the window's initial values (sim/inputs.h); the views at
  // the window's place and size.
  TWebPage();
  TWebPage(const TWebPage&) = delete;
  TWebPage& operator=(const TWebPage&) = delete;

  // The fields by their place in the list of the page's inputs
  // (PageInputs: 0 molecules, 1 frame speed, 2 water speed, 3 refractive
  // index, 4 relativistic, 5 wavelength, 6 dispersive, 7 skip-free); null
  // for any other index.
  TPageField* Field(int index);

  // The start-up, as the window's creation handler and the start of its
  // loop do it: both pictures made at 918 x 86 (the window always starts at
  // frame speed 0 %), then the model's start-up (StartModel) on the texts as
  // they stand. Put texts from the address into the spin edits with SetText
  // before this.
  void Start();
  // Whether Start has run.
  bool HasStarted() const { return Started; }

  // Runs up to `count` frames of the loop: the shared frame work (clamp of
  // the molecule count, step, and the drawing only in the last frame when
  // drawLast is set, since pictures in between are never seen), then
  // FrameCounter + 1. A frame whose count reads 0 neither steps nor counts,
  // and ends the run. Returns the number of frames that stepped.
  int64_t RunFrames(int64_t count, bool drawLast = true);

  // The person edited, left or stepped a field. When that restarted the
  // model (ApplySettings ran), frame 0 is stepped and drawn at once, so the
  // views never show a picture of the settings before; returns true then.
  // Before Start a change only sets the text, as the window's controls are
  // built with their values without raising a change.
  bool EditText(int index, std::u16string_view text);
  bool LeaveField(int index);
  bool StepField(int index, int steps);
  // Starts the scene again with the settings as they stand, as a change in a
  // field does: ApplySettings, then frame 0 stepped and drawn.
  void RestartScene();

  // The column of track `track`'s (1..4) tracked photon on the views' picture
  // (the red copy the renderer draws at Trunc(PhotonPos); its dash covers
  // column - 2 to column + 1), or -1 when no frame is shown or the track is
  // not 1..4.
  int32_t TrackedColumn(int track) const;
  // The upper of the two rows of the track's dashes (the track table's
  // Row, sim/photon_tracks.h), -1 for another number.
  static int32_t TrackRow(int track);

  // The FrameCounter that the step of the picture on the views ran with, -1
  // when no frame has been drawn since the last restart.
  int64_t ShownFrame() const { return Shown; }
  // SimTime of that step, in time units (0 when none).
  Real ShownTime() const { return ShownSimTime; }

  TRgbaPresenter& Presenter(int view) { return view == 1 ? Presenter1 : Presenter2; }

  // The photon of track `track` (1..4) as followed since the last restart:
  // its held share, mean speed and position over time; null for another number.
  const TTrackFollower* Follower(int track) const;

  // The scene at the step shown, for the classroom view (no molecules
  // before a step is shown).
  TClassroomScene Classroom() const;

  // The page's model: its state, its options, the upper view (water flows
  // toward smaller x) and the lower view (toward larger x).
  const TModelOptions& ModelOptions() const { return Options; }
  const TSimulationState& State() const { return Scene.State; }
  const TImageView& Image1() const { return Scene.Image1; }
  const TImageView& Image2() const { return Scene.Image2; }

private:
  void Restart();
  // Keeps the step's places for the classroom view's trails.
  void Remember();
  bool ShowRestart();

  TTextSpinEdit Molecules{MoleculesInput};
  TTextSpinEdit FrameSpeed{FrameSpeedInput};
  TTextSpinEdit WaterSpeed{WaterSpeedInput};
  TDecimalField RefractiveIndex{RefractiveIndexInput};
  TTextSpinEdit Relativistic{RelativisticInput};
  // Empty: no wavelength (n is the refractive index's).
  TOptionalSpinEdit Wavelength{WavelengthInput};
  TTextSpinEdit Dispersive{DispersiveInput};
  TTextSpinEdit SkipFree{SkipFreeInput};
  // What the last five fields give the model (dispersive molecules only with a wavelength).
  TModelOptions Options;
  TScene Scene{Molecules, WaterSpeed, FrameSpeed, &Options};
  TRgbaPresenter Presenter1{Scene.Image1};
  TRgbaPresenter Presenter2{Scene.Image2};
  TTrackFollower Followers[TrackCount]{TTrackFollower(1), TTrackFollower(2), TTrackFollower(3), TTrackFollower(4)};
  // Each track's place over the last TrailFrames steps, step by step.
  struct TRecent {
    int64_t Frame = -1;
    double Positions[TrackCount] = {};
  };
  std::vector<TRecent> Recent = std::vector<TRecent>(TClassroomScene::TrailFrames + 1);
  int64_t Shown = -1;
  Real ShownSimTime = 0;
  bool Started = false;
  bool Restarted = false;
};
