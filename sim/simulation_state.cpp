#include "simulation_state.h"

TSimulationState SimulationState{};
