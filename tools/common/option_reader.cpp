#include "option_reader.h"

#include <algorithm>

#include "tools/output/output_file.h"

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

TOptionRead ReadSceneOption(TArgumentReader& reader, TScenarioSettings& scene, std::string& error) {
  static constexpr TIntegerOption<TScenarioSettings> SceneOptions[] = {
      {"--molecules", 1, 99, "an integer from 1 to 99", &TScenarioSettings::MoleculeCount},
      {"--frame-speed", 0, 99, "an integer from 0 to 99", &TScenarioSettings::FrameSpeed},
      {"--water-speed", 0, 99, "an integer from 0 to 99", &TScenarioSettings::WaterSpeed},
  };
  return ReadIntegerOption<TScenarioSettings>(reader, SceneOptions, scene, error);
}
