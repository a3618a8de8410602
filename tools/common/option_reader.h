// Reading fizeau-trace's command line, shared by every command's options: one
// argument at a time, each option's value after "=" or as the next argument,
// and the one form of every error line.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/whole_number.h"
#include "sim/scenario.h"

// What reading one option came to.
enum class TOptionRead {
  NotMine, // the option is none of the reader's: the caller tries the next command's
  Read,    // the option and its value are stored
  Refused, // the option or its value is bad; the error line is set
};

// The arguments after the program name, option by option.
class TArgumentReader {
public:
  explicit TArgumentReader(std::span<const char* const> args) : Args(args) {}

  // Moves to the next argument and records its name; false after the last.
  bool Next();

  // The current option's name: the argument up to any "=" of a long option.
  std::string_view Name() const { return Current; }

  // The current option's value: after "=" or the next argument. Nothing, with
  // `error` saying what the option takes, when there is none.
  std::optional<std::string_view> Value(std::string_view accepts, std::string& error);

  // For an option without a value: false, with `error` set, when "=value" was given.
  bool NoValue(std::string& error) const;

  // Whether the current argument is the bare flag `flag` (--help, --version):
  // such a flag is not counted among the options given.
  bool IsBareFlag(std::string_view flag) const { return Current == flag && !InlineValue; }

  // The long names of the options read so far, in order.
  const std::vector<std::string>& OptionsGiven() const { return GivenNames; }

private:
  std::span<const char* const> Args;
  size_t Index = 0; // the next argument to read
  std::string_view Current;
  std::optional<std::string_view> InlineValue;
  std::vector<std::string> GivenNames;
};

// Whether `name` is among the options given.
bool IsOptionGiven(std::span<const std::string> given, std::string_view name);

// The error line for a bad value: "fizeau-trace: NAME takes ACCEPTS, not 'VALUE'".
std::string RefusedValue(std::string_view name, std::string_view accepts, std::string_view value);

// The upper bound of an integer option without one.
inline constexpr int64_t NoUpperBound = std::numeric_limits<int64_t>::max();

// What an error line says an integer option takes: "an integer from MIN to
// MAX", or "an integer of at least MIN" without an upper bound.
std::string IntegerAccepts(int64_t min, int64_t max);

// An integer option of a command's options `TOptions`: its name, its range,
// what the error line says it takes (empty: IntegerAccepts of the range),
// and the field it fills.
template <class TOptions>
struct TIntegerOption {
  std::string_view Name;
  int64_t Min;
  int64_t Max;
  std::string_view Accepts;
  std::variant<int32_t TOptions::*, int64_t TOptions::*> Field;
};


// Reads the current option when `table` has it: its value, inside its range,
// into its field of `options`.
template <class TOptions>
TOptionRead ReadIntegerOption(TArgumentReader& reader, std::span<const TIntegerOption<TOptions>> table,
                              TOptions& options, std::string& error) {
  for (const TIntegerOption<TOptions>& option : table) {
    if (option.Name != reader.Name()) {
      continue;
    }
    const std::string accepts = option.Accepts.empty() ? IntegerAccepts(option.Min, option.Max)
                                                       : std::string(option.Accepts);
    const std::optional<std::string_view> value = reader.Value(accepts, error);
    if (!value) {
      return TOptionRead::Refused;
    }
    const std::optional<int64_t> parsed = ParseWholeNumber(*value, option.Min, option.Max);
    if (!parsed) {
      error = RefusedValue(option.Name, accepts, *value);
      return TOptionRead::Refused;
    }
    // The table's range keeps the value inside the field's type.
    std::visit([&](auto field) { options.*field = static_cast<std::remove_reference_t<decltype(options.*field)>>(*parsed); },
               option.Field);
    return TOptionRead::Read;
  }
  return TOptionRead::NotMine;
}

// "--" and the input's name: the option that sets it.
std::string OptionName(const TInputRange& input);

// What the error line says --refractive-index takes.
std::string RefractiveIndexAccepts();

// What the error line says --wavelength takes.
inline constexpr std::string_view WavelengthAccepts = "a whole number of nanometres from 380 to 760";

// --molecules, --frame-speed and --water-speed: the scene every command runs,
// each an integer from the lowest the model takes to the input's maximum;
// --refractive-index (n, "1.333"), --relativistic (the molecules' kind),
// --wavelength (nanometres: n becomes water's at it), --dispersive and
// --skip-free (the step).
TOptionRead ReadSceneOption(TArgumentReader& reader, TScenarioSettings& scene, std::string& error);

// After all options: false, with `error` one line, for --wavelength with
// --refractive-index (both set n) and for --dispersive without --wavelength.
bool CheckSceneOptions(std::span<const std::string> given, std::string& error);
