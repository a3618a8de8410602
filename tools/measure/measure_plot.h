// The measurement as a picture: measured photon speeds against water speed,
// with Fresnel's line and the relativistic curve, written as a PNG file.
#pragma once

#include <string>
#include <vector>

#include "measure/measure.h"

// The size of the picture, in pixels.
inline constexpr int PlotWidth = 1280;
inline constexpr int PlotHeight = 720;

// Whether this build draws plots (with Qt); a build without Qt refuses --plot.
bool CanWritePlot();

// Checks, before a long run, that a plot can be written to `path`
// (CheckOutputFile). Otherwise sets `error` to one line naming --plot and
// returns false.
bool CheckPlotPath(const std::string& path, std::string& error);

// Draws each track's measured speed along its light's direction, as a fraction
// of c, against the water speed; at frame speed 0 also Fresnel's line, the
// relativistic curve and full drag. Labelled axes, a legend, a title naming the
// molecule count and frame speed. Writes the PNG through a TAtomicFile, whole
// or not at all. Needs no display: without a running
// QGuiApplication it starts one, on Qt's offscreen platform unless
// QT_QPA_PLATFORM names another. On failure sets `error` to one line.
bool WriteMeasurePlot(const std::string& path, const TMeasureSettings& settings,
                      const std::vector<TWaterSpeedMeasurement>& results, std::string& error);
