// The page's boundary with embind: typed functions whose arguments are
// counted and whose texts are the script's own strings, the view's pixels a
// typed view on the module's memory, a structured result a plain object.
// Two ways of the frame path: a call per number, and one call that returns
// the refresh's numbers as one object. For bench/web_boundary_bench.mjs.
#include <cstdint>
#include <string>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "boundary_common.h"

using emscripten::val;

namespace {

double RunFrames(double count, bool draw) {
  return static_cast<double>(BenchPage().RunFrames(static_cast<int64_t>(count), draw));
}
bool ViewChanged(int32_t view) { return BenchPage().Presenter(view).TakeChanged(); }
int32_t ViewWidthOf(int32_t view) { return BenchPage().Presenter(view).Width(); }
int32_t ViewHeightOf(int32_t view) { return BenchPage().Presenter(view).Height(); }
val ViewPixels(int32_t view) {
  const std::vector<uint8_t>& pixels = BenchPage().Presenter(view).Pixels();
  return val(emscripten::typed_memory_view(pixels.size(), pixels.data()));
}
double ShownFrame() { return static_cast<double>(BenchPage().ShownFrame()); }
double ShownTime() { return static_cast<double>(BenchPage().ShownTime()); }
int32_t TrackedColumn(int32_t track) { return BenchPage().TrackedColumn(track); }

// The refresh in one call: K frames run, the last drawn, and what the script
// then shows: { stepped, frame, time, views: [{ changed, width, height,
// pixels }, ...] }.
val Refresh(double count, bool draw) {
  TWebPage& page = BenchPage();
  val out = val::object();
  out.set("stepped", static_cast<double>(page.RunFrames(static_cast<int64_t>(count), draw)));
  out.set("frame", static_cast<double>(page.ShownFrame()));
  out.set("time", static_cast<double>(page.ShownTime()));
  val views = val::array();
  for (int32_t view = 1; view <= 2; ++view) {
    TRgbaPresenter& presenter = page.Presenter(view);
    val item = val::object();
    item.set("changed", presenter.TakeChanged());
    item.set("width", presenter.Width());
    item.set("height", presenter.Height());
    item.set("pixels", val(emscripten::typed_memory_view(presenter.Pixels().size(), presenter.Pixels().data())));
    views.call<void>("push", item);
  }
  out.set("views", views);
  return out;
}

bool EditText(int32_t field, const std::u16string& text) { return BenchPage().EditText(field, text); }
std::u16string FieldText(int32_t field) { return BenchPage().Field(field)->Text(); }

val LabelStrip(int32_t width) {
  const TLabelStrip strip = BenchStrip(width);
  val out = val::object();
  out.set("width", strip.Width);
  out.set("height", strip.Height);
  val rules = val::array();
  for (const TLabelRule& rule : strip.Rules) {
    val item = val::object();
    item.set("top", rule.Top);
    item.set("left", rule.Left);
    item.set("right", rule.Right);
    item.set("colour", ColourText(rule.Color));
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

EMSCRIPTEN_BINDINGS(boundary) {
  emscripten::function("start", +[] { BenchPage().Start(); });
  emscripten::function("runFrames", &RunFrames);
  emscripten::function("viewChanged", &ViewChanged);
  emscripten::function("viewWidth", &ViewWidthOf);
  emscripten::function("viewHeight", &ViewHeightOf);
  emscripten::function("viewPixels", &ViewPixels);
  emscripten::function("shownFrame", &ShownFrame);
  emscripten::function("shownTime", &ShownTime);
  emscripten::function("trackedColumn", &TrackedColumn);
  emscripten::function("refresh", &Refresh);
  emscripten::function("editText", &EditText);
  emscripten::function("fieldText", &FieldText);
  emscripten::function("labelStrip", &LabelStrip);
}
