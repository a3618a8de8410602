#include "option_reader.h"

#include <algorithm>

#include "quoted_argument.h"

bool TArgumentReader::Next() {
  if (Index >= Args.size()) {
    return false;
  }
  Current = Args[Index++];
  InlineValue.reset();
  if (const size_t equals = Current.find('='); Current.starts_with("--") && equals != std::string_view::npos) {
    InlineValue = Current.substr(equals + 1);
    Current = Current.substr(0, equals);
  }
  if (!IsBareFlag("--help") && !IsBareFlag("-h") && !IsBareFlag("--version")) {
    GivenNames.emplace_back(Current);
  }
  return true;
}

std::optional<std::string_view> TArgumentReader::Value(std::string_view accepts, std::string& error) {
  if (InlineValue) {
    return InlineValue;
  }
  if (Index >= Args.size()) {
    error = "fizeau-trace: " + std::string(Current) + " needs a value: " + std::string(accepts);
    return std::nullopt;
  }
  return std::string_view(Args[Index++]);
}

bool TArgumentReader::NoValue(std::string& error) const {
  if (InlineValue) {
    error = "fizeau-trace: " + std::string(Current) + " takes no value";
    return false;
  }
  return true;
}

bool IsOptionGiven(std::span<const std::string> given, std::string_view name) {
  return std::find(given.begin(), given.end(), name) != given.end();
}

std::string RefusedValue(std::string_view name, std::string_view accepts, std::string_view value) {
  return "fizeau-trace: " + std::string(name) + " takes " + std::string(accepts) + ", not " + QuotedArgument(value);
}

std::string IntegerAccepts(int64_t min, int64_t max) {
  if (max == NoUpperBound) {
    return "an integer of at least " + std::to_string(min);
  }
  return "an integer from " + std::to_string(min) + " to " + std::to_string(max);
}

std::string OptionName(const TInputRange& input) { return "--" + std::string(input.Name); }

std::string RefractiveIndexAccepts() {
  return "a number from " + ThousandthsText(RefractiveIndexInput.MinValue) + " to " +
         ThousandthsText(RefractiveIndexInput.MaxValue) + " with at most three decimals";
}

TOptionRead ReadSceneOption(TArgumentReader& reader, TScenarioSettings& scene, std::string& error) {
  const std::pair<const TInputRange*, int32_t TScenarioSettings::*> inputs[] = {
      {&MoleculesInput, &TScenarioSettings::MoleculeCount},
      {&FrameSpeedInput, &TScenarioSettings::FrameSpeed},
      {&WaterSpeedInput, &TScenarioSettings::WaterSpeed},
  };
  for (const auto& [input, field] : inputs) {
    if (reader.Name() == OptionName(*input)) {
      const TIntegerOption<TScenarioSettings> option{reader.Name(), input->ModelMin, input->MaxValue, {}, field};
      return ReadIntegerOption<TScenarioSettings>(reader, std::span(&option, 1), scene, error);
    }
  }
  if (reader.Name() == OptionName(RefractiveIndexInput)) {
    const std::string accepts = RefractiveIndexAccepts();
    const std::optional<std::string_view> value = reader.Value(accepts, error);
    if (!value) {
      return TOptionRead::Refused;
    }
    const std::optional<int32_t> thousandths = ParseThousandths(*value);
    if (!thousandths) {
      error = RefusedValue(reader.Name(), accepts, *value);
      return TOptionRead::Refused;
    }
    scene.Options.RefractiveIndexThousandths = *thousandths;
    return TOptionRead::Read;
  }
  if (reader.Name() == OptionName(RelativisticInput) || reader.Name() == OptionName(DispersiveInput) ||
      reader.Name() == OptionName(SkipFreeInput)) {
    if (!reader.NoValue(error)) {
      return TOptionRead::Refused;
    }
    if (reader.Name() == OptionName(RelativisticInput)) {
      scene.Options.Molecules = TMoleculeKind::Relativistic;
    } else if (reader.Name() == OptionName(DispersiveInput)) {
      scene.Options.Dispersive = true;
    } else {
      scene.Options.SkipFree = true;
    }
    return TOptionRead::Read;
  }
  if (reader.Name() == OptionName(WavelengthInput)) {
    const TIntegerOption<TModelOptions> option{reader.Name(), WavelengthInput.MinValue, WavelengthInput.MaxValue,
                                               WavelengthAccepts, &TModelOptions::WavelengthNm};
    return ReadIntegerOption<TModelOptions>(reader, std::span(&option, 1), scene.Options, error);
  }
  return TOptionRead::NotMine;
}

bool CheckSceneOptions(std::span<const std::string> given, std::string& error) {
  const bool wavelength = IsOptionGiven(given, OptionName(WavelengthInput));
  if (wavelength && IsOptionGiven(given, OptionName(RefractiveIndexInput))) {
    error = "fizeau-trace: --wavelength sets n to water's at that wavelength and cannot be used with "
            "--refractive-index";
    return false;
  }
  if (!wavelength && IsOptionGiven(given, OptionName(DispersiveInput))) {
    error = "fizeau-trace: --dispersive needs --wavelength NM (dispersive molecules see the light's wavelength)";
    return false;
  }
  return true;
}
