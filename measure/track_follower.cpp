#include "track_follower.h"

#include "measure.h"
#include "sim/propagation.h"

void TTrackFollower::Restart() {
  StepCount = 0;
  HeldCount = 0;
  Turns = 0;
  Points.clear();
  Stride = 1;
  StepsToRecord = 0;
}

void TTrackFollower::Step(const TSimulationState& s) {
  const int i = Track - 1;
  const double position = static_cast<double>(s.PhotonPos[i]);
  if (StepCount == 0) {
    // The ring and c stay as they are until the next restart.
    Ring = static_cast<double>(s.RingLength);
    LightSpeed = static_cast<double>(s.LightSpeed);
    FirstFrame = s.FrameCounter;
    FirstPosition = position;
    Points.reserve(RecordCapacity);
  } else {
    Turns += RingTurns(Previous, position, Ring / 2);
  }
  Previous = position;
  LastFrame = s.FrameCounter;
  LastPosition = position + static_cast<double>(Turns) * Ring;
  HeldCount += s.AbsorptionDelay != 0 && HeldThisFrame(s.CyclePhase[i], s.TrackDelay[i]) ? 1 : 0;
  if (--StepsToRecord <= 0) {
    if (Points.size() == RecordCapacity) {
      // Keep every other point and take every other step from now on: this
      // step is one if it is an even multiple of the old stride.
      for (size_t k = 0; 2 * k < Points.size(); ++k) {
        Points[k] = Points[2 * k];
      }
      Points.resize(RecordCapacity / 2);
      Stride *= 2;
    }
    if (StepCount % Stride == 0) {
      Points.push_back({static_cast<double>(s.SimTime), LastPosition});
    }
    StepsToRecord = Stride - StepCount % Stride;
  }
  ++StepCount;
}

double TTrackFollower::HeldShare() const {
  return StepCount > 0 ? static_cast<double>(HeldCount) / static_cast<double>(StepCount) : 0;
}

double TTrackFollower::MeanVelocityOverC() const {
  if (StepCount < 2 || LastFrame == FirstFrame) {
    return 0;
  }
  const double time = static_cast<double>(LastFrame - FirstFrame) * static_cast<double>(TimeStep);
  return (LastPosition - FirstPosition) / time / LightSpeed;
}
