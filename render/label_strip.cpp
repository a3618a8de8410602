#include "label_strip.h"

#include <algorithm>
#include <array>
#include <utility>

#include "sim/inputs.h"

namespace {

// The strip's words in English, by the page's keys (web/strings/en.js holds
// the same; the page's test compares them).
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> Templates{{
    {"labels.settings", "Molecules {molecules} \u00b7 Frame Speed {frame} % \u00b7 Water Speed {water} % \u00b7 n = {n}"},
    {"labels.settingsRelativistic",
     "Molecules {molecules} \u00b7 Frame Speed {frame} % \u00b7 Water Speed {water} % \u00b7 n = {n} \u00b7 "
     "relativistic molecules"},
    {"labels.step", "step {step}"},
    {"labels.upper", "Upper view: water flows \u2190 left"},
    {"labels.lower", "Lower view: water flows \u2192 right"},
    {"labels.track1", "track 1 (above): light \u2192 against the water"},
    {"labels.track2", "track 2 (below): light \u2190 with the water"},
    {"labels.track3", "track 3 (above): light \u2192 with the water"},
    {"labels.track4", "track 4 (below): light \u2190 against the water"},
}};

constexpr int32_t Margin = 8;         // left and right of the texts
constexpr int32_t StepWidth = 110;    // the step's room at the right of the first line
constexpr int32_t TitleSize = 14;     // the first line's pixel size (bold)
constexpr int32_t RowSize = 13;       // the views' lines
constexpr TColor RuleColor = RgbColor(190, 190, 190);

TLabelText Text(std::string_view key, std::vector<TLabelValue> values, int32_t x, int32_t baseline, int32_t width,
                int32_t size, bool bold, TLabelAlign align = TLabelAlign::Left) {
  TLabelText text;
  text.Key = std::string(key);
  text.Text = FillLabelTemplate(LabelTemplate(key), values);
  text.Values = std::move(values);
  text.X = x;
  text.Baseline = baseline;
  text.Width = width;
  text.Size = size;
  text.Bold = bold;
  text.Align = align;
  return text;
}

} // namespace

std::string_view LabelTemplate(std::string_view key) {
  for (const auto& [name, text] : Templates) {
    if (name == key) {
      return text;
    }
  }
  return {};
}

std::string FillLabelTemplate(std::string_view text, const std::vector<TLabelValue>& values) {
  std::string out(text);
  for (const TLabelValue& value : values) {
    const std::string token = "{" + value.Name + "}";
    for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, at + value.Text.size())) {
      out.replace(at, token.size(), value.Text);
    }
  }
  return out;
}

namespace {

// n as the strip says it: "1.333"; with a wavelength, water's n to four
// decimals and the wavelength, "1.3334 (589 nm)".
std::string RefractiveIndexText(const TModelOptions& options) {
  if (options.WavelengthNm == 0) {
    return ThousandthsText(options.RefractiveIndexThousandths);
  }
  return PrintReal("%.4Lf", RefractiveIndexOf(options)) + " (" + std::to_string(options.WavelengthNm) + " nm)";
}

} // namespace

TLabelStrip LayOutLabelStrip(const TLabelScene& scene, int32_t pictureWidth) {
  TLabelStrip strip;
  strip.Width = std::max(pictureWidth, LabelMinimumWidth);
  strip.Height = LabelStripHeight;
  const int32_t room = strip.Width - 2 * Margin;
  const bool relativistic = scene.Options.Molecules == TMoleculeKind::Relativistic;
  strip.Texts.push_back(Text(relativistic ? "labels.settingsRelativistic" : "labels.settings",
                             {{"molecules", std::to_string(scene.Molecules)},
                              {"frame", std::to_string(scene.FrameSpeed)},
                              {"water", std::to_string(scene.WaterSpeed)},
                              {"n", RefractiveIndexText(scene.Options)}},
                             Margin, 18, room - StepWidth, TitleSize, true));
  strip.Texts.push_back(Text("labels.step", {{"step", std::to_string(scene.Frame)}}, strip.Width - Margin, 18,
                             StepWidth, TitleSize, true, TLabelAlign::Right));
  strip.Rules.push_back({26, 0, strip.Width, RuleColor});
  // Three columns: the view and its water, then its row above, then its row below.
  const int32_t view = room * 28 / 100;
  const int32_t above = room * 36 / 100;
  const int32_t below = room - view - above;
  const struct {
    std::string_view View;
    std::string_view Above;
    std::string_view Below;
    int32_t Baseline;
  } rows[] = {{"labels.upper", "labels.track1", "labels.track2", 46},
              {"labels.lower", "labels.track3", "labels.track4", 66}};
  for (const auto& row : rows) {
    strip.Texts.push_back(Text(row.View, {}, Margin, row.Baseline, view - Margin, RowSize, true));
    strip.Texts.push_back(Text(row.Above, {}, Margin + view, row.Baseline, above - Margin, RowSize, false));
    strip.Texts.push_back(Text(row.Below, {}, Margin + view + above, row.Baseline, below, RowSize, false));
  }
  strip.Rules.push_back({strip.Height - 1, 0, strip.Width, RuleColor});
  return strip;
}
