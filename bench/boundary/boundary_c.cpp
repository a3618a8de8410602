// The page's boundary as it was: hand-written C exports, numbers in and out,
// texts through one shared UTF-16 buffer, a structured result as lines of
// tab-separated text for the script to parse. The frame path and two text
// calls only, for bench/web_boundary_bench.mjs.
#include <algorithm>
#include <cstdint>
#include <string>

#include <emscripten/emscripten.h>

#include "boundary_common.h"

#define BOUNDARY_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE

namespace {

constexpr int32_t TextCapacity = 32767;
char16_t TextBuffer[TextCapacity];
std::string StripText;

} // namespace

BOUNDARY_EXPORT char16_t* BoundaryTextBuffer() { return TextBuffer; }
BOUNDARY_EXPORT void BoundaryStart() { BenchPage().Start(); }
BOUNDARY_EXPORT double BoundaryRunFrames(double count, int32_t draw) {
  return static_cast<double>(BenchPage().RunFrames(static_cast<int64_t>(count), draw != 0));
}
BOUNDARY_EXPORT int32_t BoundaryViewChanged(int32_t view) { return BenchPage().Presenter(view).TakeChanged() ? 1 : 0; }
BOUNDARY_EXPORT int32_t BoundaryViewWidth(int32_t view) { return BenchPage().Presenter(view).Width(); }
BOUNDARY_EXPORT int32_t BoundaryViewHeight(int32_t view) { return BenchPage().Presenter(view).Height(); }
BOUNDARY_EXPORT const uint8_t* BoundaryViewPixels(int32_t view) { return BenchPage().Presenter(view).Pixels().data(); }
BOUNDARY_EXPORT double BoundaryShownFrame() { return static_cast<double>(BenchPage().ShownFrame()); }
BOUNDARY_EXPORT double BoundaryShownTime() { return static_cast<double>(BenchPage().ShownTime()); }
BOUNDARY_EXPORT int32_t BoundaryTrackedColumn(int32_t track) { return BenchPage().TrackedColumn(track); }

// The field's new text: the first `length` units of the buffer.
BOUNDARY_EXPORT int32_t BoundaryEditText(int32_t field, int32_t length) {
  return BenchPage().EditText(field, std::u16string_view(TextBuffer, static_cast<size_t>(std::clamp(length, 0, TextCapacity))))
             ? 1
             : 0;
}
BOUNDARY_EXPORT int32_t BoundaryGetText(int32_t field) {
  const std::u16string& text = BenchPage().Field(field)->Text();
  const size_t length = std::min(text.size(), static_cast<size_t>(TextCapacity));
  std::copy_n(text.begin(), length, TextBuffer);
  return static_cast<int32_t>(length);
}

// The label strip as the old module wrote it: a line per part, tab-separated.
BOUNDARY_EXPORT int32_t BoundaryLabelStrip(int32_t width) {
  const TLabelStrip strip = BenchStrip(width);
  std::string& out = StripText;
  out = "strip\t" + std::to_string(strip.Width) + '\t' + std::to_string(strip.Height) + '\n';
  for (const TLabelRule& rule : strip.Rules) {
    out += "rule\t" + std::to_string(rule.Top) + '\t' + std::to_string(rule.Left) + '\t' + std::to_string(rule.Right) +
           '\t' + ColourText(rule.Color) + '\n';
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
BOUNDARY_EXPORT const char* BoundaryLabelStripBytes() { return StripText.data(); }
