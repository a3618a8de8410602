// fizeau-trace --measure: the measurement run from the command line.
#pragma once

#include "measure_options.h"
#include "sim/scenario.h"

// Refuses a plot in a build without Qt, checks the plot path, measures every water speed (telling progress on stderr
// when it is a terminal), writes the table or CSV to stdout and the plot if
// asked. Returns the exit code: 0; 2 for a plot path that cannot be written,
// found before the run; 1 when writing stdout or the plot failed afterwards.
int RunMeasureCommand(const TScenarioSettings& scene, const TMeasureOptions& options);
