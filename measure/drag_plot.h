// The drag plot as plain data: each track's measured speed along its light
// against the water speed, the predictions' curves, the historical drag
// coefficients as bands, the legend and every text. Composed once here;
// fizeau-trace --measure --plot draws it with Qt and the page on a canvas,
// each in its own layout, each text by its key (the English words below, or
// a drawer's own language's string of the key filled with the same values).
// In the plot's own units: the water speed in percent (x) and the photon's
// speed along its light as a fraction of c (y). No pixels, no fonts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/keyed_text.h"
#include "measure.h"

// A colour with its opacity, each 0..255.
struct TPlotColor {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t Alpha = 255;
  friend bool operator==(const TPlotColor&, const TPlotColor&) = default;
};

// A text of the plot: a key of the page's strings, its English words with
// the values filled in, and the values.
struct TPlotText {
  std::string Key;
  std::string Text; // UTF-8; "\n" parts lines
  std::vector<TTextValue> Values;
};

// A measured point's mark: a square or a round, filled or a larger ring
// around the point (so that a filled mark on the same spot stays visible).
enum class TPlotShape : uint8_t { Square, Round };
struct TPlotMark {
  TPlotShape Shape = TPlotShape::Round;
  bool Hollow = false;
  TPlotColor Color;
};

// How a curve is drawn.
enum class TPlotDash : uint8_t { Solid, Dashed, Dotted };
struct TPlotLine {
  TPlotColor Color;
  double Width = 1; // pixels, at fizeau-trace's plot of 1280 x 720
  TPlotDash Dash = TPlotDash::Solid;
};

struct TPlotPointXY {
  double X = 0; // water speed, percent
  double Y = 0; // u / c
};

struct TPlotTick {
  double Value = 0;
  std::string Text; // as English writes it ("0.25")
};

struct TPlotAxis {
  double Min = 0;
  double Max = 0;
  std::vector<TPlotTick> Ticks; // from Min to Max, a grid line and a number each
  TPlotText Title;
};

// One track's measured speed at one water speed (ambiguous values are left out).
struct TPlotPoint {
  int32_t Track = 0; // 1..4; its mark is TrackMark(Track)
  TPlotPointXY At;
  bool Skipped = false; // the speed includes skips: a cross over the mark
};

// A prediction's curve for light with the water (Sense +1, the upper branch)
// or against it (-1).
struct TPlotCurve {
  TPrediction Prediction = TPrediction::Fresnel;
  int32_t Sense = 1;
  TPlotLine Line;
  std::vector<TPlotPointXY> Points; // in order of water speed
};

// A historical drag coefficient k +- its possible error as the region of
// speeds it allows, for light with the water (Sense +1) or against it (-1):
// the outline of a filled polygon.
struct TPlotBand {
  int32_t Sense = 1;
  TPlotColor Color;
  std::vector<TPlotPointXY> Outline;
};

// What stands before a legend entry's text.
enum class TPlotSymbol : uint8_t {
  Mark,  // a track's mark (Mark)
  Cross, // the cross over points with skips (SkipColor)
  Line,  // a short stretch of a curve (Line)
  Band,  // a small filled box (BandColor)
};

struct TPlotLegendEntry {
  TPlotSymbol Symbol = TPlotSymbol::Mark;
  TPlotMark Mark;
  TPlotLine Line;
  int32_t Group = 0; // 0 the tracks and skips, 1 the predictions and bands: a gap between groups
  TPlotText Text;
};

struct TDragPlot {
  TPlotText Title;    // the scene: molecules, frame speed, the molecules' kind
  TPlotText Subtitle; // how it was measured, and the ambiguous values left out
  TPlotAxis X;        // water speed, 0 to 100 %
  TPlotAxis Y;        // u / c, round steps around the points and Fresnel's curve
  // Drawn in this order, inside the axes' frame and cut at it:
  std::vector<TPlotBand> Bands;
  std::vector<TPlotCurve> Curves;
  std::vector<TPlotPoint> Points;
  std::vector<TPlotLegendEntry> Legend; // in order
  TPlotText Note;                       // after the legend: the branches and n
};

// The colours of the marks over points with skips, and of the historical bands.
inline constexpr TPlotColor SkipColor{200, 0, 200, 255};
inline constexpr TPlotColor BandColor{150, 60, 200, 80};

// A track's mark: light with the water in blues, against it in reds; the two
// tracks of a pair coincide at frame speed 0, a filled mark inside a ring.
TPlotMark TrackMark(int32_t track);

// The plot of a measurement of the water speeds of `settings`. The
// predictions' curves, from 0 to 99 % in quarter percents, stand with the
// apparatus at rest only; the bands where the water is real water
// (RealWaterThousandths), from the historical measurements of its drag
// coefficient.
TDragPlot ComposeDragPlot(const TMeasureSettings& settings, const std::vector<TWaterSpeedMeasurement>& results);

// The English template of a plot text's key ({names} as the page's strings
// have them); empty for a key the plot does not use.
std::string_view PlotTemplate(std::string_view key);
