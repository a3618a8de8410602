// The plot in a build without Qt: the option is refused before the run, so
// these are reached only by a caller that did not ask CanWritePlot().
#include "measure_plot.h"

#include "tools/output/output_file.h"

bool CanWritePlot() { return false; }

bool CheckPlotPath(const std::string& path, std::string& error) { return CheckOutputFile("--plot", path, error); }

bool WriteMeasurePlot(const std::string&, const TMeasureSettings&, const std::vector<TWaterSpeedMeasurement>&,
                      std::string& error) {
  error = "fizeau-trace: --plot needs the build with Qt, which draws and writes PNG";
  return false;
}
