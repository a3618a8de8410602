// The header strip of a labelled picture: what it says and where, once for
// every drawer of it (fizeau-trace's --labels draws it with Qt, the page's
// "Save labelled picture" on a canvas, in the page's language). Plain data:
// no drawing here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/keyed_text.h"
#include "sim/simulation_state.h"
#include "toolkit/canvas.h"

// What the strip names: the scene's settings and the step shown.
struct TLabelScene {
  int32_t Molecules = 4;   // the molecule count the model runs with
  int32_t FrameSpeed = 0;  // percent of c
  int32_t WaterSpeed = 40; // percent of c
  TModelOptions Options;   // n and the molecules' kind
  int64_t Frame = 0;       // the FrameCounter of the step shown
};

// A {name} of a text and what fills it in, written as the English text has it.
using TLabelValue = TTextValue;

enum class TLabelAlign : uint8_t {
  Left,  // the text starts at X
  Right, // the text ends at X
};

// One text of the strip. Its words are the page's string `Key` (the English
// template below, {names} filled in with Values); a drawer in another
// language fills in its own string of that key. A text wider than Width is
// drawn smaller, a pixel at a time down to LabelMinimumSize, until it fits.
struct TLabelText {
  std::string Key;
  std::string Text; // in English, filled in (UTF-8)
  std::vector<TLabelValue> Values;
  int32_t X = 0;        // pixels from the strip's left edge (see Align)
  int32_t Baseline = 0; // pixels from the strip's top
  int32_t Width = 0;    // the most pixels the text may take
  int32_t Size = 0;     // the font's pixel size
  bool Bold = false;
  TLabelAlign Align = TLabelAlign::Left;
};

// A line across the strip, one pixel high.
struct TLabelRule {
  int32_t Top = 0;
  int32_t Left = 0;
  int32_t Right = 0; // exclusive
  TColor Color = ColorBlack;
};

struct TLabelStrip {
  int32_t Width = 0;  // pixels; the labelled picture's width
  int32_t Height = 0; // pixels; the views start below
  std::vector<TLabelText> Texts;
  std::vector<TLabelRule> Rules;
};

// The strip's font: a family that Debian's fonts-dejavu-core has, so that the
// page and fizeau-trace draw the same letters where both find it.
inline constexpr std::string_view LabelFontFamily = "DejaVu Sans";
// The smallest pixel size a text is shrunk to.
inline constexpr int32_t LabelMinimumSize = 8;
// The narrowest strip: the ring at rest, so that the texts have room above
// views that the frame speed has shortened (white beside them).
inline constexpr int32_t LabelMinimumWidth = 918;
// The strip's height in pixels (even, as clips want their sizes).
inline constexpr int32_t LabelStripHeight = 74;

// The strip above a picture `pictureWidth` pixels wide: as wide as the
// picture, at least LabelMinimumWidth.
TLabelStrip LayOutLabelStrip(const TLabelScene& scene, int32_t pictureWidth);

// The English template of a strip text's key ({names} as the page's strings
// have them); empty for a key the strip does not use. FillTemplate
// (base/keyed_text.h) fills in its values.
std::string_view LabelTemplate(std::string_view key);
