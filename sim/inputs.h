// The inputs of the model, one table for every front end: the window's spin
// edits, the web page's fields (and the module's list of them), the command
// line's options and the headless controls all take their name, range and
// initial value from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/whole_number.h"

// An input: its name (the command line's option without "--", the page's
// field and address word), its range (inclusive) and the value it starts with.
struct TInputRange {
  std::string_view Name;
  int32_t MinValue;
  int32_t MaxValue;
  int32_t Default;
  // The lowest value that reaches the model: the settings' clamp lets values
  // below a control's minimum through while the person types.
  int32_t ModelMin;

  // The value a control's set stores: clamped to the range (equal bounds do not clamp).
  constexpr int32_t Clamp(int32_t value) const { return ClampToRange(value, MinValue, MaxValue); }
  // Whether the model takes `value` (ModelMin..MaxValue).
  constexpr bool Admits(int64_t value) const { return value >= ModelMin && value <= MaxValue; }
};

// Number of water molecules on the ring. 1 can stand in the control while
// the person types (the settings' clamp lets it through), and the model takes it.
inline constexpr TInputRange MoleculesInput{"molecules", 2, 99, 4, 1};
// Speed of the frame (the apparatus) in percent of the speed of light.
inline constexpr TInputRange FrameSpeedInput{"frame-speed", 0, 99, 0, 0};
// Speed of the water in percent of the speed of light in the moving apparatus.
inline constexpr TInputRange WaterSpeedInput{"water-speed", 0, 99, 40, 0};

// The refractive index n of the water, in thousandths: 1.000 to 3.000,
// written with up to three decimals (1.5 in the window).
inline constexpr TInputRange RefractiveIndexInput{"refractive-index", 1000, 3000, 1500, 1000};
// The kind of molecule, a switch: 0 Galilean (the window's), 1 relativistic.
inline constexpr TInputRange RelativisticInput{"relativistic", 0, 1, 0, 0};
// The step, a switch: 0 the window's, 1 skip-free (TModelOptions::SkipFree).
// Not among the scene's inputs below: a front end that offers it names it so.
inline constexpr TInputRange SkipFreeInput{"skip-free", 0, 1, 0, 0};

// The light's wavelength in vacuum, in whole nanometres (the visible range);
// setting one makes n real water's at that wavelength. 589: sodium's D line.
inline constexpr TInputRange WavelengthInput{"wavelength", 380, 760, 589, 380};
// Dispersive molecules, a switch: 0 off (the window's), 1 on (needs a wavelength).
inline constexpr TInputRange DispersiveInput{"dispersive", 0, 1, 0, 0};

// The scene's inputs in the order the page and the module list them: the
// window's three, then the four settings of the model it does not show.
inline constexpr const TInputRange* SceneInputs[] = {&MoleculesInput,       &FrameSpeedInput,   &WaterSpeedInput,
                                                     &RefractiveIndexInput, &RelativisticInput, &WavelengthInput,
                                                     &DispersiveInput};
inline constexpr int SceneInputCount = sizeof SceneInputs / sizeof SceneInputs[0];
// How many of them the window has (its spin edits).
inline constexpr int WindowInputCount = 3;

// The thousandths a decimal text names: digits, then optionally the decimal
// mark and one to three digits ("1.333", "1.5", "2", "7.25"); nothing for any
// other text (a sign, blanks, a fourth decimal, another mark) or one beyond
// a million. `comma` lets "," stand for the mark as well, as people write it
// in many languages.
std::optional<int32_t> ReadThousandths(std::string_view text, bool comma = false);
// The same on UTF-16 code units, as the page's field holds its text.
std::optional<int32_t> ReadThousandths(std::u16string_view text, bool comma = false);
// ReadThousandths, and nothing for a value outside RefractiveIndexInput's
// range: the refractive index a command line may name.
std::optional<int32_t> ParseThousandths(std::string_view text, bool comma = false);
// The text of a refractive index in thousandths, with as few decimals as it
// takes: "1.333", "1.5", "2".
std::string ThousandthsText(int32_t thousandths);

// The settings' clamp of every control: a value below ClampLow is set to
// ClampLow, one above ClampHigh to ClampHigh (which each control's own range
// may then raise or lower).
inline constexpr int32_t ClampLow = 0;
inline constexpr int32_t ClampHigh = 99;
