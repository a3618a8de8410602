// Runs the model for every setting a person can give it, with floating-point
// traps on for invalid operations, division by zero and overflow, and checks
// after every frame that every position lies on the ring and WaterShift below
// one spacing.
//
//   sweep [--frames N] [--jobs J] [--skip-free]   every setting for N frames (default 200)
//   sweep --full [--jobs J] [--skip-free]         every setting for one whole cycle of its slowest track
//
// --skip-free runs the skip-free step (TModelOptions::SkipFree) instead of the window's.
//
// Settings: molecule counts 1..99 (1 can stand in the window's control while
// the user types), frame speeds 0..99, water speeds 0..99, and the first step
// after start-up (FrameCounter 0) and after a change (FrameCounter 1).
#include <fenv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "sim/scenario.h"
#include "base/whole_number.h"

namespace {

// The setting being run, for the trap handler's report.
volatile int CurrentMolecules, CurrentFrameSpeed, CurrentWaterSpeed, CurrentFirstFrame;

// Appends text to the line being built in a signal handler (no library call there).
void AppendText(char*& at, const char* text) {
  while (*text != '\0') {
    *at++ = *text++;
  }
}

// Appends a setting (0..99, or a flag) in decimal.
void AppendNumber(char*& at, int value) {
  if (value >= 10) {
    AppendNumber(at, value / 10);
  }
  *at++ = static_cast<char>('0' + value % 10);
}

// The trap handler: only async-signal-safe calls (write, _exit).
void OnTrap(int) {
  char line[160];
  char* at = line;
  AppendText(at, "sweep: floating-point trap at molecules ");
  AppendNumber(at, CurrentMolecules);
  AppendText(at, ", frame speed ");
  AppendNumber(at, CurrentFrameSpeed);
  AppendText(at, ", water speed ");
  AppendNumber(at, CurrentWaterSpeed);
  AppendText(at, ", first frame ");
  AppendNumber(at, CurrentFirstFrame);
  AppendText(at, "\n");
  if (write(STDERR_FILENO, line, static_cast<size_t>(at - line)) < 0) {
    _exit(3);
  }
  _exit(3);
}

bool OnRing(Real position, Real ring) { return position >= 0 && position <= ring; }

// What lies within one spacing: [0, spacing), but FloatMod may land a hair
// below 0 (or at the spacing) when the quotient rounds to a whole number.
bool WithinOneSpacing(Real shift, Real spacing) {
  const Real hair = spacing * Real(1e-15);
  return shift > -hair && shift < spacing + hair;
}

struct TTally {
  long long Settings = 0;
  long long Frames = 0;
  long long Failures = 0;
  long long HairOutside = 0; // WaterShift a rounding hair outside [0, spacing)
};

bool CheckFrame(const TSimulationState& s, TTally& tally) {
  bool good = WithinOneSpacing(s.WaterShift, s.MoleculeSpacing);
  if (good && (s.WaterShift < 0 || s.WaterShift >= s.MoleculeSpacing)) {
    ++tally.HairOutside;
  }
  for (int i = 0; i < TrackCount; ++i) {
    good = good && OnRing(s.PhotonPos[i], s.RingLength) && OnRing(s.ReferencePos[i], s.RingLength) &&
           OnRing(s.OppositePos[i], s.RingLength);
  }
  if (!good && tally.Failures++ < 20) {
    std::fprintf(stderr,
                 "sweep: off the ring at molecules %d, frame speed %d, water speed %d, first frame %d, frame %lld:"
                 " WaterShift %s, PhotonPos %s %s %s %s\n",
                 CurrentMolecules, CurrentFrameSpeed, CurrentWaterSpeed, CurrentFirstFrame,
                 static_cast<long long>(s.FrameCounter), FormatReal(s.WaterShift).c_str(),
                 FormatReal(s.PhotonPos[0]).c_str(), FormatReal(s.PhotonPos[1]).c_str(),
                 FormatReal(s.PhotonPos[2]).c_str(), FormatReal(s.PhotonPos[3]).c_str());
  }
  ++tally.Frames;
  return true;
}

// Frames for one whole cycle of the slowest track, counted from the first step.
int64_t FramesForOneCycle(TSimulationState& s) {
  AdvanceSimulation(s); // the recompute, so that the periods are known
  const Real longest = *std::max_element(std::begin(s.CyclePeriod), std::end(s.CyclePeriod));
  return static_cast<int64_t>(longest / TimeStep) + 2;
}

void RunShare(int job, int jobs, int64_t frames, bool full, bool skipFree, TTally& tally) {
  for (int molecules = 1 + job; molecules <= 99; molecules += jobs) {
    for (int frameSpeed = 0; frameSpeed <= 99; ++frameSpeed) {
      for (int waterSpeed = 0; waterSpeed <= 99; ++waterSpeed) {
        for (int firstFrame = 0; firstFrame <= 1; ++firstFrame) {
          CurrentMolecules = molecules;
          CurrentFrameSpeed = frameSpeed;
          CurrentWaterSpeed = waterSpeed;
          CurrentFirstFrame = firstFrame;
          THeadlessModel model({molecules, frameSpeed, waterSpeed, {.SkipFree = skipFree}});
          int64_t count = frames;
          if (full) {
            model.Start(firstFrame);
            count = FramesForOneCycle(model.State);
          }
          model.Start(firstFrame);
          model.Run(count, [&] { return CheckFrame(model.State, tally); });
          ++tally.Settings;
        }
      }
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  int64_t frames = 200;
  int64_t jobs64 = 2;
  bool full = false;
  bool skipFree = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--full" || arg == "--skip-free") {
      (arg == "--full" ? full : skipFree) = true;
      continue;
    }
    const bool framesOption = arg == "--frames";
    if (!framesOption && arg != "--jobs") {
      std::fprintf(stderr, "sweep: unknown argument '%s'\nusage: sweep [--frames N | --full] [--jobs J] [--skip-free]\n", argv[i]);
      return 2;
    }
    // --frames 1..2147483647, --jobs 1..64 (one pipe each).
    const std::optional<int64_t> value =
        i + 1 < argc ? ParseWholeNumber(argv[i + 1], 1, framesOption ? 2147483647 : 64) : std::nullopt;
    if (!value) {
      std::fprintf(stderr, "sweep: %s takes %s, not '%s'\n", argv[i],
                   framesOption ? "a whole number from 1 to 2147483647" : "a whole number from 1 to 64",
                   i + 1 < argc ? argv[i + 1] : "");
      return 2;
    }
    ++i;
    (framesOption ? frames : jobs64) = *value;
  }
  const int jobs = static_cast<int>(jobs64);

  // Each job is a process of its own, so that a trap names its setting, and
  // reports its tally through a pipe.
  int pipes[64][2];
  int started = 0;
  bool ok = true;
  for (int job = 0; job < jobs; ++job) {
    if (pipe(pipes[job]) != 0) {
      std::perror("sweep: pipe");
      ok = false;
      break;
    }
    const pid_t child = fork();
    if (child < 0) {
      std::perror("sweep: fork");
      close(pipes[job][0]);
      close(pipes[job][1]);
      ok = false;
      break;
    }
    if (child == 0) {
      std::signal(SIGFPE, OnTrap);
      feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
      TTally tally;
      RunShare(job, jobs, frames, full, skipFree, tally);
      if (write(pipes[job][1], &tally, sizeof tally) != static_cast<ssize_t>(sizeof tally)) {
        _exit(1);
      }
      _exit(tally.Failures == 0 ? 0 : 1);
    }
    close(pipes[job][1]);
    ++started;
  }

  // A share that could not start leaves its settings unswept: a failure.
  TTally total;
  for (int job = 0; job < started; ++job) {
    TTally tally;
    if (read(pipes[job][0], &tally, sizeof tally) != static_cast<ssize_t>(sizeof tally)) {
      ok = false;
    }
    total.Settings += tally.Settings;
    total.Frames += tally.Frames;
    total.Failures += tally.Failures;
    total.HairOutside += tally.HairOutside;
  }
  for (int job = 0; job < started; ++job) {
    int status = 0;
    wait(&status);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  std::printf("sweep (%s%s): %lld settings, %lld frames, %lld frames off the ring, %lld WaterShift a rounding hair "
              "outside [0, spacing), traps %s\n",
              full ? "one whole cycle of every track" : "quick", skipFree ? ", skip-free step" : "", total.Settings, total.Frames, total.Failures,
              total.HairOutside, ok ? "none" : "see above");
  return ok ? 0 : 1;
}
