// What the module's functions (fizeau_web.cpp, fizeau_measure_web.cpp) ask
// of the script's arguments, and how they refuse one: every number comes as
// a JavaScript number (embind's double), so a missing one (undefined, NaN)
// is told from 0, and is an error like any number outside its range; a
// refusal throws a TypeError or RangeError in the script, naming the call
// and the argument. Nothing stands in for a missing argument. Embind itself
// refuses a call with too few or too many arguments, and a text argument
// that is no string.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <emscripten/val.h>

#include "sim/inputs.h"
#include "sim/real.h"
#include "sim/simulation_state.h"

namespace ModuleArguments {

// Throws a new `kind` (TypeError, RangeError) with the printf-style message
// in the script. Nothing of the caller's frames is unwound, so the text is
// made in a fixed buffer, and a function refuses before it changes anything.
[[noreturn]] __attribute__((format(printf, 2, 3))) inline void Refuse(const char* kind, const char* format, ...) {
  static char message[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  emscripten::val::global(kind).new_(emscripten::val(static_cast<const char*>(message))).throw_();
}

// A number the script passed: `call`'s argument `name`, which must be a
// number (not undefined, NaN or an infinity).
inline double Finite(const char* call, const char* name, double value) {
  if (!std::isfinite(value)) {
    Refuse("TypeError", "%s: %s must be a finite number, not %s", call, name, std::isnan(value) ? "missing or NaN" : "infinite");
  }
  return value;
}

// A whole number from `min` to `max`.
inline int64_t Whole(const char* call, const char* name, double value, int64_t min, int64_t max) {
  Finite(call, name, value);
  if (value != std::trunc(value) || value < static_cast<double>(min) || value > static_cast<double>(max)) {
    Refuse("RangeError", "%s: %s must be a whole number from %lld to %lld, not %.17g", call, name,
           static_cast<long long>(min), static_cast<long long>(max), value);
  }
  return static_cast<int64_t>(value);
}

// A value the model takes from input `input` (its ModelMin to MaxValue).
inline int32_t InputValue(const char* call, const TInputRange& input, double value) {
  return static_cast<int32_t>(Whole(call, std::string(input.Name).c_str(), value, input.ModelMin, input.MaxValue));
}

// A refractive index in thousandths, within the field's range.
inline Real RefractiveIndex(const char* call, double thousandths) {
  const int32_t value = InputValue(call, RefractiveIndexInput, thousandths);
  return RefractiveIndexOf({value, TMoleculeKind::Galilean});
}

// A direction of light along x: +1 or -1.
inline int32_t Sense(const char* call, double sense) {
  if (sense != 1 && sense != -1) {
    Refuse("RangeError", "%s: sense must be 1 or -1, not %.17g", call, sense);
  }
  return static_cast<int32_t>(sense);
}

// A speed as a signed fraction of c, below c in size.
inline Real SpeedOverC(const char* call, const char* name, double speed) {
  Finite(call, name, speed);
  if (!(std::fabs(speed) < 1)) {
    Refuse("RangeError", "%s: %s must lie between -1 and 1 (a fraction of c), not %.17g", call, name, speed);
  }
  return static_cast<Real>(speed);
}

// The kind of molecule by its name, as the CSV writes it.
inline TMoleculeKind MoleculeKind(const char* call, const std::string& kind) {
  if (kind == "galilean") {
    return TMoleculeKind::Galilean;
  }
  if (kind == "relativistic") {
    return TMoleculeKind::Relativistic;
  }
  Refuse("RangeError", "%s: kind must be \"galilean\" or \"relativistic\", not \"%s\"", call, kind.c_str());
}

// A number shown as the module writes it and as a number for pictures:
// { text, value }, or null where there is none.
inline emscripten::val Shown(const std::string& text, double value) {
  emscripten::val out = emscripten::val::object();
  out.set("text", text);
  out.set("value", value);
  return out;
}

} // namespace ModuleArguments
