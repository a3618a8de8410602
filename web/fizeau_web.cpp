// The interface of the WebAssembly module that the page's script calls,
// made with embind: functions of the module object, with typed arguments
// (numbers, the script's own strings) checked as module_arguments.h says,
// and typed results: numbers, strings, plain objects and arrays, and the
// views' pixels as a Uint8Array on the module's memory (no copy; valid until
// the next call into the module). One page: its fields by their names in
// the list of the page's inputs (PageInputs: the scene's "molecules",
// "frame-speed", "water-speed", "refractive-index", "relativistic", then the
// step's "skip-free") and its two views (1 upper, 2 lower).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "module_arguments.h"
#include "render/label_strip.h"
#include "sim/photon_tracks.h"
#include "web_page.h"

using emscripten::val;
using namespace ModuleArguments;

namespace {

TWebPage& Page() {
  static TWebPage page;
  return page;
}

// The field named `name` and its input.
struct TNamedField {
  TPageField& Field;
  const TInputRange& Input;
};

TNamedField FieldNamed(const char* call, const std::string& name) {
  for (int index = 0; index < PageInputCount; ++index) {
    if (PageInputs[index]->Name == name) {
      return {*Page().Field(index), *PageInputs[index]};
    }
  }
  Refuse("RangeError", "%s: the scene has no field \"%s\"", call, name.c_str());
}

int FieldIndex(const TNamedField& field) {
  return static_cast<int>(std::find(std::begin(PageInputs), std::end(PageInputs), &field.Input) - std::begin(PageInputs));
}

int32_t View(const char* call, double view) { return static_cast<int32_t>(Whole(call, "view", view, 1, 2)); }
int32_t Track(const char* call, double track) { return static_cast<int32_t>(Whole(call, "track", track, 1, TrackCount)); }

// The page's inputs in the module's order: [{ name, min, max, initial }];
// the name is the page's field id and address word.
val Inputs() {
  val out = val::array();
  for (const TInputRange* input : PageInputs) {
    val item = val::object();
    item.set("name", std::string(input->Name));
    item.set("min", input->MinValue);
    item.set("max", input->MaxValue);
    item.set("initial", input->Default);
    out.call<void>("push", item);
  }
  return out;
}

// Before start: the field's text, as if typed before the page opened.
void PutFieldText(const std::string& name, const std::u16string& text) {
  const TNamedField field = FieldNamed("putFieldText", name);
  if (Page().HasStarted()) {
    Refuse("Error", "putFieldText: the page has started; a change is editField");
  }
  Page().EditText(FieldIndex(field), text);
}

// The person changed, left or stepped the field: true when that restarted
// the model (frame 0 is then shown).
bool EditField(const std::string& name, const std::u16string& text) {
  return Page().EditText(FieldIndex(FieldNamed("editField", name)), text);
}
bool LeaveField(const std::string& name) { return Page().LeaveField(FieldIndex(FieldNamed("leaveField", name))); }
bool StepField(const std::string& name, double steps) {
  const TNamedField field = FieldNamed("stepField", name);
  const int64_t count = Whole("stepField", "steps", steps, -1000, 1000);
  if (count == 0) {
    Refuse("RangeError", "stepField: steps must not be 0");
  }
  return Page().StepField(FieldIndex(field), static_cast<int>(count));
}

// The text of a value the model takes from a field: the refractive index
// with as few decimals as it takes ("1.333", "1.5", "2"), no wavelength as
// nothing, others in digits.
std::string ValueText(const TNamedField& field) {
  if (&field.Input == &WavelengthInput && field.Field.Value() == 0) {
    return {};
  }
  return &field.Input == &RefractiveIndexInput ? ThousandthsText(field.Field.Value())
                                               : std::to_string(field.Field.Value());
}

// The field: { text, value, valueText, showsValue }: its text as it stands,
// the value the model takes from it by the window's rule (the refractive
// index in thousandths), that value's own text, and whether the text names
// just that value ("1,5" and "1.50" name 1.5; "12.5" in a field of whole
// numbers does not), so that the page need not say which value counts.
val Field(const std::string& name) {
  const TNamedField field = FieldNamed("field", name);
  const std::u16string& text = field.Field.Text();
  const std::string value = ValueText(field);
  bool shows = false;
  if (&field.Input == &RefractiveIndexInput) {
    const std::optional<int32_t> named = ReadThousandths(std::u16string_view(text), true);
    shows = named && *named == field.Field.Value();
  } else {
    shows = std::equal(text.begin(), text.end(), value.begin(), value.end());
  }
  val out = val::object();
  out.set("text", text);
  out.set("value", field.Field.Value());
  out.set("valueText", value);
  out.set("showsValue", shows);
  return out;
}

// The scene as the model runs it: { molecules, frameSpeed, waterSpeed,
// thousandths, n (its text: real water's at the wavelength, "%.4Lf", where
// one is set), relativistic, wavelength (nm, 0 none), dispersive, skipFree,
// frame (the step shown, -1 none) }.
val Scene() {
  TWebPage& page = Page();
  val out = val::object();
  out.set("molecules", page.Field(0)->Value());
  out.set("frameSpeed", page.Field(1)->Value());
  out.set("waterSpeed", page.Field(2)->Value());
  out.set("thousandths", page.ModelOptions().RefractiveIndexThousandths);
  const TModelOptions& options = page.ModelOptions();
  out.set("n", options.WavelengthNm != 0 ? PrintReal("%.4Lf", RefractiveIndexOf(options))
                                         : ThousandthsText(options.RefractiveIndexThousandths));
  out.set("relativistic", options.Molecules == TMoleculeKind::Relativistic);
  out.set("wavelength", options.WavelengthNm);
  out.set("dispersive", options.Dispersive);
  out.set("skipFree", options.SkipFree);
  out.set("frame", static_cast<double>(page.ShownFrame()));
  return out;
}

// The frame that the address's `frame` text names (ReadAddressFrame), and
// how it was read: { frame, reading: "inRange", "outOfRange" (brought to the
// nearer bound) or "noNumber" }.
val AddressFrame(const std::u16string& text) {
  const TAddressFrame read = ReadAddressFrame(text);
  val out = val::object();
  out.set("frame", static_cast<double>(read.Frame));
  out.set("reading", read.Reading == TFrameReading::InRange      ? "inRange"
                     : read.Reading == TFrameReading::OutOfRange ? "outOfRange"
                                                                 : "noNumber");
  return out;
}

// Runs up to `count` frames, the last drawn, or none drawn; returns the
// frames that stepped (fewer when the molecule count reads 0).
constexpr int64_t MostFrames = 9'000'000'000'000'000;
double RunFrames(double count) {
  return static_cast<double>(Page().RunFrames(Whole("runFrames", "count", count, 0, MostFrames), true));
}
double RunFramesUndrawn(double count) {
  return static_cast<double>(Page().RunFrames(Whole("runFramesUndrawn", "count", count, 0, MostFrames), false));
}

bool ViewChanged(double view) { return Page().Presenter(View("viewChanged", view)).TakeChanged(); }
int32_t ViewWidthOf(double view) { return Page().Presenter(View("viewWidth", view)).Width(); }
int32_t ViewHeightOf(double view) { return Page().Presenter(View("viewHeight", view)).Height(); }
// The view's RGBA bytes (viewWidth x viewHeight pixels, row by row).
val ViewPixels(double view) {
  const std::vector<uint8_t>& pixels = Page().Presenter(View("viewPixels", view)).Pixels();
  return val(emscripten::typed_memory_view(pixels.size(), pixels.data()));
}
// The view drawn smaller into width x height pixels (ReduceRgba: no photon
// or molecule vanishes), each size from 1 to the view's own.
val ReducedPixels(double view, double width, double height) {
  TRgbaPresenter& presenter = Page().Presenter(View("reducedPixels", view));
  if (presenter.Width() < 1 || presenter.Height() < 1) {
    Refuse("Error", "reducedPixels: view %d has no picture yet", static_cast<int>(view));
  }
  const int32_t across = static_cast<int32_t>(Whole("reducedPixels", "width", width, 1, presenter.Width()));
  const int32_t down = static_cast<int32_t>(Whole("reducedPixels", "height", height, 1, presenter.Height()));
  const std::vector<uint8_t>& reduced = presenter.Reduced(across, down);
  if (reduced.empty()) {
    Refuse("Error", "reducedPixels: view %d has no picture to reduce", static_cast<int>(view));
  }
  return val(emscripten::typed_memory_view(reduced.size(), reduced.data()));
}

// The followed photon of a track since the last restart: the share of its
// steps in which a molecule held it, its mean velocity along x in units of
// c, and its position over time: { stride, points }, points a Float64Array
// of its own of (simulated time in time units, unwrapped position in
// pixels) pairs, every stride-th step.
const TTrackFollower& Follower(const char* call, double track) { return *Page().Follower(Track(call, track)); }
double TrackHeldShare(double track) { return Follower("trackHeldShare", track).HeldShare(); }
double TrackMeanVelocity(double track) { return Follower("trackMeanVelocity", track).MeanVelocityOverC(); }
val TrackRecord(double track) {
  const TTrackFollower& follower = Follower("trackRecord", track);
  static_assert(sizeof(TTrackFollower::TPoint) == 2 * sizeof(double), "pairs of doubles, one after the other");
  const std::vector<TTrackFollower::TPoint>& record = follower.Record();
  val out = val::object();
  out.set("stride", static_cast<double>(follower.RecordStride()));
  out.set("points", val(emscripten::typed_memory_view(2 * record.size(), record.empty() ? nullptr : &record.front().Time))
                        .call<val>("slice"));
  return out;
}

// The four tracks (sim/photon_tracks.h): [{ track, view (1 upper, 2 lower,
// as the page numbers its views), row (the upper row of its dashes), light
// (+1: light toward larger x, -1 toward smaller), water (the same for the
// water's flow), withWater }].
val Tracks() {
  val out = val::array();
  for (const TPhotonTrack& track : PhotonTracks) {
    val item = val::object();
    item.set("track", track.Number);
    item.set("view", track.View == UpperView ? 1 : 2);
    item.set("row", track.Row);
    item.set("light", track.LightDirection);
    item.set("water", track.WaterDirection);
    item.set("withWater", track.WithWater());
    out.call<void>("push", item);
  }
  return out;
}

// The scene at the step shown as the classroom view draws it
// (TClassroomScene), positions in pixels along the ring: { ring, restRing
// (the ring's length at rest, which the view's width shows), spacing,
// molecules (0: nothing shown), upper, lower (each view's molecule
// positions), tracks: [{ position, held (a molecule holds the photon),
// trail (its places over the last steps, oldest first) }] for tracks 1..4 },
// the lists plain arrays.
val Classroom() {
  const TClassroomScene scene = Page().Classroom();
  const auto list = [](const std::vector<double>& numbers) {
    return val::global("Array").call<val>("from",
                                          val(emscripten::typed_memory_view(numbers.size(), numbers.data())));
  };
  val out = val::object();
  out.set("ring", scene.RingLength);
  out.set("restRing", scene.RestLength);
  out.set("spacing", scene.MoleculeSpacing);
  out.set("molecules", scene.Molecules);
  out.set("upper", list(scene.Upper));
  out.set("lower", list(scene.Lower));
  val tracks = val::array();
  for (const TClassroomScene::TTrack& track : scene.Tracks) {
    val item = val::object();
    item.set("position", track.Position);
    item.set("held", track.Held);
    item.set("trail", list(track.Trail));
    tracks.call<void>("push", item);
  }
  out.set("tracks", tracks);
  return out;
}

// The header strip of "Save labelled picture" above views `width` pixels
// wide, for the page's scene at the step shown (LayOutLabelStrip, the strip
// fizeau-trace --labels draws): { width, height, family, smallest, rules:
// [{ top, left, right, colour (#rrggbb) }], texts: [{ key, x, baseline,
// width, size, bold, right (aligned right), english, values: { name: text }
// }] }.
val LabelStrip(double width) {
  TWebPage& page = Page();
  const int32_t across = static_cast<int32_t>(Whole("labelStrip", "width", width, 1, INT32_MAX));
  const TLabelScene scene{page.Field(0)->Value(), page.Field(1)->Value(), page.Field(2)->Value(), page.ModelOptions(),
                          std::max<int64_t>(page.ShownFrame(), 0)};
  const TLabelStrip strip = LayOutLabelStrip(scene, across);
  val out = val::object();
  out.set("width", strip.Width);
  out.set("height", strip.Height);
  out.set("family", std::string(LabelFontFamily));
  out.set("smallest", LabelMinimumSize);
  val rules = val::array();
  for (const TLabelRule& rule : strip.Rules) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(rule.Color & 0xffffffu));
    val item = val::object();
    item.set("top", rule.Top);
    item.set("left", rule.Left);
    item.set("right", rule.Right);
    item.set("colour", std::string(colour));
    rules.call<void>("push", item);
  }
  out.set("rules", rules);
  val texts = val::array();
  for (const TLabelText& text : strip.Texts) {
    val item = val::object();
    item.set("key", text.Key);
    item.set("x", text.X);
    item.set("baseline", text.Baseline);
    item.set("width", text.Width);
    item.set("size", text.Size);
    item.set("bold", text.Bold);
    item.set("right", text.Align == TLabelAlign::Right);
    item.set("english", text.Text);
    val values = val::object();
    for (const TLabelValue& value : text.Values) {
      values.set(value.Name, value.Text);
    }
    item.set("values", values);
    texts.call<void>("push", item);
  }
  out.set("texts", texts);
  return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(fizeau_page) {
  using emscripten::function;
  function("inputs", &Inputs);
  function("putFieldText", &PutFieldText);
  // The start-up: applies the settings of the texts as they stand.
  function("start", +[] { Page().Start(); });
  function("editField", &EditField);
  function("leaveField", &LeaveField);
  function("stepField", &StepField);
  function("field", &Field);
  function("scene", &Scene);
  function("addressFrame", &AddressFrame);
  // The last frame an address may name.
  function("lastAddressFrame", +[] { return static_cast<double>(LastAddressFrame); });
  function("runFrames", &RunFrames);
  function("runFramesUndrawn", &RunFramesUndrawn);
  // Starts the scene again as after a change of its settings: frame 0 is shown.
  function("restart", +[] { Page().RestartScene(); });
  // The frame number of the picture on the views (-1: none since the last
  // restart), and its simulated time in time units.
  function("shownFrame", +[] { return static_cast<double>(Page().ShownFrame()); });
  function("shownTime", +[] { return static_cast<double>(Page().ShownTime()); });
  // Whether the view's pixels changed since asked last; its size in pixels.
  function("viewChanged", &ViewChanged);
  function("viewWidth", &ViewWidthOf);
  function("viewHeight", &ViewHeightOf);
  function("viewPixels", &ViewPixels);
  function("reducedPixels", &ReducedPixels);
  // The column of track 1..4's tracked (red) photon on its view, -1 when none
  // is shown; the upper row of the track's dashes.
  function("trackedColumn", +[](double track) { return Page().TrackedColumn(Track("trackedColumn", track)); });
  function("tracks", &Tracks);
  function("classroom", &Classroom);
  function("trackHeldShare", &TrackHeldShare);
  function("trackMeanVelocity", &TrackMeanVelocity);
  function("trackRecord", &TrackRecord);
  function("labelStrip", &LabelStrip);
}
