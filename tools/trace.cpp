/*
 * Runs the model frame by frame and prints chosen frames as CSV. RunTrace writes the header,
 * starts the scenario, and in each step calls the hook before it formats a row from the global
 * SimulationState. Its status tells a finished run from a stopped one and a closed output from
 * other write errors.
 */
#include "trace.h"

#include <cerrno>

#include "sim/scenario.h"

const char TraceHeader[] =
    "frame,SimTime,WaterShift,CyclePhase1,CyclePhase2,CyclePhase3,CyclePhase4,PhotonPos1,PhotonPos2,PhotonPos3,"
    "PhotonPos4,OppositePos1,OppositePos2,OppositePos3,OppositePos4";

int FormatTraceRow(char* buffer) {
  const TSimulationState& s = SimulationState;
  // The values must follow the order of TraceHeader. Fourteen reals of at most 29 characters, the
  // counter and the separators stay below 450 characters, so the returned length fits the buffer.
  return std::snprintf(buffer, TraceRowCapacity,
                       "%lld,%.21Lg,%.21Lg,%.21Lg,%.21Lg,%.21Lg,%.21Lg,%.21Lg,%.21Lg,%.21Lg,%.21Lg,%.21Lg,%.21Lg,"
                       "%.21Lg,%.21Lg\n",
                       static_cast<long long>(s.FrameCounter), s.SimTime, s.WaterShift, s.CyclePhase[0],
                       s.CyclePhase[1], s.CyclePhase[2], s.CyclePhase[3], s.PhotonPos[0], s.PhotonPos[1],
                       s.PhotonPos[2], s.PhotonPos[3], s.OppositePos[0], s.OppositePos[1], s.OppositePos[2],
                       s.OppositePos[3]);
}

namespace {

// Reads errno, so it must run directly after the call that failed.
TTraceStatus WriteFailure() { return errno == EPIPE ? TTraceStatus::OutputClosed : TTraceStatus::OutputFailed; }

} // namespace

TTraceStatus RunTrace(const TTraceOptions& options, std::FILE* out, const TTraceHooks& hooks) {
  if (std::fprintf(out, "%s\n", TraceHeader) < 0) {
    return WriteFailure();
  }
  THeadlessControls controls({options.Molecules, options.FrameSpeed, options.WaterSpeed}, hooks.Image1, hooks.Image2);
  StartScenario(controls, options.FirstFrame);
  TTraceStatus status = TTraceStatus::Done;
  char row[TraceRowCapacity];
  RunFrames(options.Frames, [&] {
    // Runs on each frame, also those that get no row.
    if (hooks.AfterStep && !hooks.AfterStep()) {
      status = TTraceStatus::Stopped;
      return false;
    }
    // Counted from the first frame: starting at 10 with Every 5, rows appear for 10, 15 and 20.
    // Every must not be 0.
    if ((SimulationState.FrameCounter - options.FirstFrame) % options.Every != 0) {
      return true;
    }
    const int length = FormatTraceRow(row);
    if (std::fwrite(row, 1, static_cast<size_t>(length), out) != static_cast<size_t>(length)) {
      status = WriteFailure();
      return false;
    }
    return true;
  });
  // Buffered rows may fail only when flushed; an earlier failure or stop keeps its own status.
  if (status == TTraceStatus::Done && std::fflush(out) != 0) {
    status = WriteFailure();
  }
  return status;
}
