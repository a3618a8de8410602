// The C interface of the WebAssembly module that the page's script calls:
// one page, its fields by their place in the list of the scene's inputs
// (FizeauInputCount, FizeauInputName: 0 molecules, 1 frame speed, 2 water
// speed, as sim/inputs.h lists them) and its two views (1 upper, 2 lower).
// Texts travel as UTF-16 code units through one shared buffer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/label_strip.h"
#include "web_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define FIZEAU_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define FIZEAU_EXPORT extern "C"
#endif

namespace {

// The longest text a field holds, in UTF-16 code units (the window's line
// edit holds no more either); the page cuts longer ones.
constexpr int32_t TextCapacity = 32767;
char16_t TextBuffer[TextCapacity];

TWebPage& Page() {
  static TWebPage page;
  return page;
}

std::u16string_view BufferText(int32_t length) {
  return {TextBuffer, static_cast<size_t>(std::clamp(length, 0, TextCapacity))};
}

const TInputRange* Input(int32_t index) {
  return index >= 0 && index < PageInputCount ? PageInputs[index] : nullptr;
}

} // namespace

// The text buffer: TextCapacity UTF-16 code units.
FIZEAU_EXPORT char16_t* FizeauTextBuffer() { return TextBuffer; }
FIZEAU_EXPORT int32_t FizeauTextCapacity() { return TextCapacity; }

// How many inputs the scene has, and the name of input `index` (the page's
// field id and address word) copied into the buffer; returns its length.
FIZEAU_EXPORT int32_t FizeauInputCount() { return PageInputCount; }
FIZEAU_EXPORT int32_t FizeauInputName(int32_t index) {
  const TInputRange* input = Input(index);
  if (input == nullptr) {
    return 0;
  }
  std::copy(input->Name.begin(), input->Name.end(), TextBuffer);
  return static_cast<int32_t>(input->Name.size());
}

// Before FizeauStart: the first `length` units of the buffer become the
// field's text, as if typed before the page opened; nothing runs.
FIZEAU_EXPORT void FizeauPutText(int32_t field, int32_t length) {
  Page().EditText(field, BufferText(length));
}

// The start-up: applies the settings of the texts as they stand.
FIZEAU_EXPORT void FizeauStart() { Page().Start(); }

// The person changed the field's text to the first `length` units of the
// buffer. Returns 1 when that restarted the model (frame 0 is then shown).
FIZEAU_EXPORT int32_t FizeauEditText(int32_t field, int32_t length) {
  return Page().EditText(field, BufferText(length)) ? 1 : 0;
}

// The field lost the focus; returns 1 when that restarted the model.
FIZEAU_EXPORT int32_t FizeauLeaveField(int32_t field) { return Page().LeaveField(field) ? 1 : 0; }

// An arrow key in the field (steps > 0: up); returns 1 when that restarted the model.
FIZEAU_EXPORT int32_t FizeauStepField(int32_t field, int32_t steps) {
  return Page().StepField(field, steps) ? 1 : 0;
}

// Copies the field's text into the buffer; returns its length in units.
FIZEAU_EXPORT int32_t FizeauGetText(int32_t field) {
  const TPageField* edit = Page().Field(field);
  if (edit == nullptr) {
    return 0;
  }
  const std::u16string& text = edit->Text();
  const size_t length = std::min(text.size(), static_cast<size_t>(TextCapacity));
  std::copy_n(text.begin(), length, TextBuffer);
  return static_cast<int32_t>(length);
}

// What the field's text reads as (the window's rule; the refractive index in
// thousandths), its minimum, maximum and the value it starts with.
FIZEAU_EXPORT int32_t FizeauFieldValue(int32_t field) {
  const TPageField* edit = Page().Field(field);
  return edit != nullptr ? edit->Value() : 0;
}
FIZEAU_EXPORT int32_t FizeauFieldMin(int32_t field) {
  const TInputRange* input = Input(field);
  return input != nullptr ? input->MinValue : 0;
}
FIZEAU_EXPORT int32_t FizeauFieldMax(int32_t field) {
  const TInputRange* input = Input(field);
  return input != nullptr ? input->MaxValue : 0;
}
FIZEAU_EXPORT int32_t FizeauFieldDefault(int32_t field) {
  const TInputRange* input = Input(field);
  return input != nullptr ? input->Default : 0;
}

namespace {

// The text of the value the model takes from field `field`: the refractive
// index with as few decimals as it takes ("1.333", "1.5", "2"), others in
// decimal digits.
std::string ValueText(int32_t field) {
  const TPageField* edit = Page().Field(field);
  if (edit == nullptr) {
    return {};
  }
  return Input(field) == &RefractiveIndexInput ? ThousandthsText(edit->Value()) : std::to_string(edit->Value());
}

} // namespace

// Copies the text of the value the model takes from the field into the
// buffer (ValueText); returns its length.
FIZEAU_EXPORT int32_t FizeauFieldValueText(int32_t field) {
  const std::string text = ValueText(field);
  std::copy(text.begin(), text.end(), TextBuffer);
  return static_cast<int32_t>(text.size());
}

// 1 when the field's text names just the value the model takes from it
// ("1,5" and "1.50" name 1.5; "12.5" in a field of whole numbers does not),
// so that the page need not say which value counts; else 0.
FIZEAU_EXPORT int32_t FizeauFieldShowsValue(int32_t field) {
  const TPageField* edit = Page().Field(field);
  if (edit == nullptr) {
    return 0;
  }
  if (Input(field) == &RefractiveIndexInput) {
    const std::optional<int32_t> named = ReadThousandths(std::u16string_view(edit->Text()), true);
    return named && *named == edit->Value() ? 1 : 0;
  }
  const std::string value = ValueText(field);
  return std::equal(edit->Text().begin(), edit->Text().end(), value.begin(), value.end()) ? 1 : 0;
}

// The refractive index the page's model uses (its field's value).
FIZEAU_EXPORT double FizeauRefractiveIndex() { return static_cast<double>(RefractiveIndexOf(Page().ModelOptions())); }

// The frame that the first `length` units of the buffer name as the address's
// `frame` parameter (ReadAddressFrame), and how they were read: 0 a whole
// number in range, 1 one brought to the nearer bound, 2 no whole number.
FIZEAU_EXPORT double FizeauAddressFrame(int32_t length) {
  return static_cast<double>(ReadAddressFrame(BufferText(length)).Frame);
}
FIZEAU_EXPORT int32_t FizeauAddressFrameReading(int32_t length) {
  return static_cast<int32_t>(ReadAddressFrame(BufferText(length)).Reading);
}
// The last frame an address may name.
FIZEAU_EXPORT double FizeauLastAddressFrame() { return static_cast<double>(LastAddressFrame); }

// Runs up to `count` frames, drawing the last one when `draw` is 1; returns
// the frames that stepped (fewer when the molecule count reads 0). Doubles
// carry counts beyond 2^31.
FIZEAU_EXPORT double FizeauRunFrames(double count, int32_t draw) {
  const int64_t frames = count > 0 ? static_cast<int64_t>(std::min(count, 9.0e15)) : 0;
  return static_cast<double>(Page().RunFrames(frames, draw != 0));
}

// The frame number of the picture on the views (-1: none since the last
// restart), and its simulated time in time units.
FIZEAU_EXPORT double FizeauShownFrame() { return static_cast<double>(Page().ShownFrame()); }
FIZEAU_EXPORT double FizeauShownTime() { return static_cast<double>(Page().ShownTime()); }

// What view 1 or 2 shows: its size in pixels, its RGBA bytes, and whether
// they changed since the last call of FizeauViewChanged.
FIZEAU_EXPORT int32_t FizeauViewWidth(int32_t view) { return Page().Presenter(view).Width(); }
FIZEAU_EXPORT int32_t FizeauViewHeight(int32_t view) { return Page().Presenter(view).Height(); }
FIZEAU_EXPORT const uint8_t* FizeauViewPixels(int32_t view) { return Page().Presenter(view).Pixels().data(); }
FIZEAU_EXPORT int32_t FizeauViewChanged(int32_t view) { return Page().Presenter(view).TakeChanged() ? 1 : 0; }
// What view 1 or 2 shows drawn smaller, into width x height pixels, for a
// screen narrower than its picture (ReduceRgba: no photon or molecule
// vanishes): RGBA bytes valid until the next call, or null for a size larger
// than the view's or below 1.
FIZEAU_EXPORT const uint8_t* FizeauViewReduced(int32_t view, int32_t width, int32_t height) {
  const std::vector<uint8_t>& reduced = Page().Presenter(view).Reduced(width, height);
  return reduced.empty() ? nullptr : reduced.data();
}

// Starts the scene again as after a change of its settings: frame 0 is shown.
FIZEAU_EXPORT void FizeauRestart() { Page().RestartScene(); }

// The column of the tracked (red) photon of track 1..4 on its view, -1 when
// none is shown; the upper row of that track's dashes.
FIZEAU_EXPORT int32_t FizeauTrackedColumn(int32_t track) { return Page().TrackedColumn(track); }
FIZEAU_EXPORT int32_t FizeauTrackRow(int32_t track) { return TWebPage::TrackRow(track); }

// The photon of track 1..4 as followed since the last restart: the share of
// its steps in which a molecule held it, its mean velocity along x in units
// of c, and its position over time: FizeauTrackRecordCount points, at
// FizeauTrackRecord as pairs of doubles (simulated time in time units,
// unwrapped position in pixels), every FizeauTrackRecordStride-th step.
FIZEAU_EXPORT double FizeauTrackHeldShare(int32_t track) {
  const TTrackFollower* follower = Page().Follower(track);
  return follower != nullptr ? follower->HeldShare() : 0;
}
FIZEAU_EXPORT double FizeauTrackMeanVelocity(int32_t track) {
  const TTrackFollower* follower = Page().Follower(track);
  return follower != nullptr ? follower->MeanVelocityOverC() : 0;
}
FIZEAU_EXPORT int32_t FizeauTrackRecordCount(int32_t track) {
  const TTrackFollower* follower = Page().Follower(track);
  return follower != nullptr ? static_cast<int32_t>(follower->Record().size()) : 0;
}
FIZEAU_EXPORT const double* FizeauTrackRecord(int32_t track) {
  const TTrackFollower* follower = Page().Follower(track);
  static_assert(sizeof(TTrackFollower::TPoint) == 2 * sizeof(double), "pairs of doubles, one after the other");
  return follower != nullptr && !follower->Record().empty() ? &follower->Record().front().Time : nullptr;
}
FIZEAU_EXPORT double FizeauTrackRecordStride(int32_t track) {
  const TTrackFollower* follower = Page().Follower(track);
  return follower != nullptr ? static_cast<double>(follower->RecordStride()) : 1;
}

namespace {

std::vector<double> ClassroomNumbers;

} // namespace

// The scene at the step shown for the classroom view (TClassroomScene) as
// doubles at FizeauClassroomNumbers; returns how many: ring length, the
// ring's length at rest, molecule spacing, molecules N (0: nothing shown),
// the upper view's N molecule positions, the lower view's N; then per track
// 1..4 its photon's position, held (1 or 0), the trail's length T and its T
// positions.
FIZEAU_EXPORT int32_t FizeauClassroom() {
  const TClassroomScene scene = Page().Classroom();
  std::vector<double>& out = ClassroomNumbers;
  out = {scene.RingLength, scene.RestLength, scene.MoleculeSpacing, static_cast<double>(scene.Molecules)};
  out.insert(out.end(), scene.Upper.begin(), scene.Upper.end());
  out.insert(out.end(), scene.Lower.begin(), scene.Lower.end());
  for (const TClassroomScene::TTrack& track : scene.Tracks) {
    out.insert(out.end(), {track.Position, track.Held ? 1.0 : 0.0, static_cast<double>(track.Trail.size())});
    out.insert(out.end(), track.Trail.begin(), track.Trail.end());
  }
  return static_cast<int32_t>(out.size());
}
FIZEAU_EXPORT const double* FizeauClassroomNumbers() { return ClassroomNumbers.data(); }

namespace {

std::string LabelStripText;

} // namespace

// The header strip of "Save labelled picture" above views `width` pixels
// wide, for the page's scene at the step shown (LayOutLabelStrip, the strip
// fizeau-trace --labels draws), as UTF-8 lines at FizeauLabelStripBytes;
// returns their length in bytes. Tab-separated lines: "strip", width,
// height, font family, smallest size; then per line across "rule", top,
// left, right, colour (#rrggbb); then per text "text", key, x, baseline,
// width, pixel size, bold (0/1), align (left/right), the English text and
// each name=value of its template.
FIZEAU_EXPORT int32_t FizeauLabelStrip(int32_t width) {
  TWebPage& page = Page();
  const auto value = [&](int index) { return page.Field(index) != nullptr ? page.Field(index)->Value() : 0; };
  const TLabelScene scene{value(0), value(1), value(2), page.ModelOptions(), std::max<int64_t>(page.ShownFrame(), 0)};
  const TLabelStrip strip = LayOutLabelStrip(scene, width);
  std::string& out = LabelStripText;
  out = "strip\t" + std::to_string(strip.Width) + '\t' + std::to_string(strip.Height) + '\t' +
        std::string(LabelFontFamily) + '\t' + std::to_string(LabelMinimumSize) + '\n';
  for (const TLabelRule& rule : strip.Rules) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(rule.Color & 0xffffffu));
    out += "rule\t" + std::to_string(rule.Top) + '\t' + std::to_string(rule.Left) + '\t' + std::to_string(rule.Right) +
           '\t' + colour + '\n';
  }
  for (const TLabelText& text : strip.Texts) {
    out += "text\t" + text.Key + '\t' + std::to_string(text.X) + '\t' + std::to_string(text.Baseline) + '\t' +
           std::to_string(text.Width) + '\t' + std::to_string(text.Size) + '\t' + (text.Bold ? "1" : "0") + '\t' +
           (text.Align == TLabelAlign::Right ? "right" : "left") + '\t' + text.Text;
    for (const TLabelValue& item : text.Values) {
      out += '\t' + item.Name + '=' + item.Text;
    }
    out += '\n';
  }
  return static_cast<int32_t>(out.size());
}
FIZEAU_EXPORT const char* FizeauLabelStripBytes() { return LabelStripText.data(); }
