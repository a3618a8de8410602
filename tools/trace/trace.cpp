#include "trace.h"

#include "tools/output/output_file.h"

const char TraceHeader[] =
    "frame,SimTime,WaterShift,CyclePhase1,CyclePhase2,CyclePhase3,CyclePhase4,PhotonPos1,PhotonPos2,PhotonPos3,"
    "PhotonPos4,OppositePos1,OppositePos2,OppositePos3,OppositePos4";

const char TraceOptionsHeader[] = "RefractiveIndex,Relativistic";
const char TraceWavelengthHeader[] = "WavelengthNm,Dispersive";
const char TraceSkipFreeHeader[] = "SkipFree";

int FormatTraceRow(const TSimulationState& s, char* buffer, bool options) {
  const Real* const columns[] = {&s.SimTime,       &s.WaterShift,    &s.CyclePhase[0],  &s.CyclePhase[1],
                                 &s.CyclePhase[2], &s.CyclePhase[3], &s.PhotonPos[0],   &s.PhotonPos[1],
                                 &s.PhotonPos[2],  &s.PhotonPos[3],  &s.OppositePos[0], &s.OppositePos[1],
                                 &s.OppositePos[2], &s.OppositePos[3]};
  // 20 characters for the counter and at most 29 for each real ("-1.23456789012345678901e-4951,"),
  // two for each switch, seven for the wavelength's number and its comma, two for the end.
  static_assert(TraceRowCapacity > 20 + 15 * 30 + 2 + 7 + 2 + 2 + 2);
  int length = std::snprintf(buffer, TraceRowCapacity, "%lld", static_cast<long long>(s.FrameCounter));
  for (const Real* value : columns) {
    buffer[length++] = ',';
    length += PrintReal(buffer + length, static_cast<size_t>(TraceRowCapacity - length), "%.21Lg", *value);
  }
  if (options) {
    buffer[length++] = ',';
    length += PrintReal(buffer + length, static_cast<size_t>(TraceRowCapacity - length), "%.21Lg", s.RefractiveIndex);
    buffer[length++] = ',';
    buffer[length++] = s.Options.Molecules == TMoleculeKind::Relativistic ? '1' : '0';
    if (s.Options.WavelengthNm != 0) {
      length += std::snprintf(buffer + length, static_cast<size_t>(TraceRowCapacity - length), ",%d,%c",
                              static_cast<int>(s.Options.WavelengthNm), s.Options.Dispersive ? '1' : '0');
    }
    if (s.Options.SkipFree) {
      buffer[length++] = ',';
      buffer[length++] = '1';
    }
  }
  buffer[length++] = '\n';
  buffer[length] = '\0';
  return length;
}

namespace {

TTraceStatus WriteFailure() { return LastWriteFoundReaderGone() ? TTraceStatus::OutputClosed : TTraceStatus::OutputFailed; }

} // namespace

TTraceStatus RunTrace(TSimulationState& state, const TSettingsControls& controls, const TTraceOptions& options,
                      std::FILE* out, const std::function<bool()>& afterStep) {
  // A trace of another model than the window's names its options.
  const bool named = controls.Options != nullptr && *controls.Options != TModelOptions{};
  const bool wavelength = named && controls.Options->WavelengthNm != 0;
  const bool skipFree = named && controls.Options->SkipFree;
  if (std::fprintf(out, "%s%s%s%s%s%s%s\n", TraceHeader, named ? "," : "", named ? TraceOptionsHeader : "",
                   wavelength ? "," : "", wavelength ? TraceWavelengthHeader : "", skipFree ? "," : "",
                   skipFree ? TraceSkipFreeHeader : "") < 0) {
    return WriteFailure();
  }
  StartScenario(state, controls, options.FirstFrame);
  TTraceStatus status = TTraceStatus::Done;
  char row[TraceRowCapacity];
  const auto printRow = [&] {
    const int length = FormatTraceRow(state, row, named);
    if (std::fwrite(row, 1, static_cast<size_t>(length), out) != static_cast<size_t>(length)) {
      status = WriteFailure();
      return false;
    }
    return true;
  };
  const auto takeSnapshots = [&] {
    if (afterStep && !afterStep()) {
      status = TTraceStatus::SnapshotFailed;
      return false;
    }
    return true;
  };
  RunEverySthFrame(state, options.Frames, options.Every, printRow, takeSnapshots);
  if (status == TTraceStatus::Done && std::fflush(out) != 0) {
    status = WriteFailure();
  }
  return status;
}

TTraceStatus RunTrace(const TScenarioSettings& scene, const TTraceOptions& options, std::FILE* out) {
  THeadlessModel model(scene);
  return RunTrace(model.State, model.Controls, options, out);
}
