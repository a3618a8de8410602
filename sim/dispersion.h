// Water's refractive index as a function of the wavelength, and the
// wavelength that a molecule of moving water sees. Everything in Real, one
// rounding per operation in the order written, so that every build computes
// the same bits. Wavelengths are in vacuum, in micrometres.
#pragma once

#include <cstdint>

#include "real.h"

// The wavelength of the options' light in micrometres: nanometres / 1000,
// one correctly rounded division.
Real WavelengthMicrometres(int32_t nanometres);

// n^2 of distilled water at 20 degrees C: Daimon and Masumura's four-term
// Sellmeier formula, n^2 - 1 = sum of B_i lambda^2 / (lambda^2 - C_i), lambda
// in micrometres (fitted from 0.182 to 1.129 um; valid there only).
Real WaterIndexSquared(Real lambda);

// n of that water: the square root of WaterIndexSquared.
Real WaterRefractiveIndex(Real lambda);

// dn/dlambda of that water, per micrometre: the formula's derivative,
// (1 / (2 n)) times the sum of -2 B_i C_i lambda / (lambda^2 - C_i)^2.
Real WaterIndexSlope(Real lambda);

// Where the formula was fitted: the wavelengths a molecule's own n is taken
// at are kept inside this range, in micrometres.
Real ShortestFittedWavelength(); // 0.182
Real LongestFittedWavelength();  // 1.129

// The wavelength (in micrometres, vacuum) that a molecule of water moving at
// beta = m / c along x sees of light of wavelength `lambda` running in
// direction s (+1 or -1). The light runs at c / n' through the water, n' the
// index of the wavelength seen, so its crests meet the molecule at the
// frequency f / (1 + s beta n') (Galilean), or f / (gamma (1 + s beta n'))
// (relativistic: the Lorentz transformation of the wave's phase). So lambda'
// = |lambda (1 + s beta n(lambda'))|, times gamma for relativistic molecules
// (the magnitude: water faster than c / n' carries the light backwards, and
// its molecules meet the crests from the other side). Solved by halving a
// bracket a fixed number of times, kept inside the formula's fitted range;
// exactly lambda in still water.
Real SeenWavelength(Real lambda, Real beta, Real s, bool relativistic);
