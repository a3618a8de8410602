// Runs the model and the renderer over a sample of settings and prints, per
// setting, a digest that folds in every field of the state record, bit for
// bit, after every frame, and both views' pixels every DrawEvery frames. Two
// builds (the x87 long double, the software real, another processor) agree
// on every line exactly when they agree on every frame; a checkpoint line
// every CheckpointEvery frames tells where a first difference lies.
//
//   model_digest [--quick]    --quick: a shorter run, for slow emulators
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "render/image_view_port.h"
#include "render/scene_renderer.h"
#include "render/view_layout.h"
#include "sim/scenario.h"

namespace {

constexpr int64_t CheckpointEvery = 1000;
constexpr int64_t DrawEvery = 100;

// FNV-1a, 64 bits.
class TDigest {
public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      Value = (Value ^ bytes[i]) * 0x100000001b3u;
    }
  }
  void Add(const Real& x) {
    const TRealBits bits = RealBits(x);
    Add(&bits.SignExponent, sizeof bits.SignExponent);
    Add(&bits.Significand, sizeof bits.Significand);
  }
  void Add(int64_t x) { Add(&x, sizeof x); }
  // Whole pixels at a time: the same digest on every little- or big-endian
  // machine, as each pixel is one 32-bit value.
  void AddPixels(const TColor* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      Value = (Value ^ pixels[i]) * 0x100000001b3u;
    }
  }
  uint64_t Value = 0xcbf29ce484222325u;
};

void AddState(TDigest& digest, const TSimulationState& s) {
  digest.Add(int64_t{s.MoleculeCount});
  digest.Add(s.FrameCounter);
  for (const Real* x : {&s.SimTime, &s.MoleculeSpacing, &s.LightSpeed, &s.ForwardLightSpeed, &s.BackwardLightSpeed,
                        &s.LightSpeedInWater, &s.RefractiveIndex, &s.FrameVelocity, &s.WaterShift, &s.WaterVelocity,
                        &s.AbsorptionDelay, &s.LorentzFactor, &s.FrameSpeedPercent, &s.RingLength}) {
    digest.Add(*x);
  }
  for (int i = 0; i < TrackCount; ++i) {
    for (const Real* x : {&s.PhotonPos[i], &s.CyclePeriod[i], &s.CyclePhase[i], &s.ReferencePos[i],
                          &s.OppositePos[i]}) {
      digest.Add(*x);
    }
  }
  digest.Add(int64_t{s.CloseRequested} * 2 + int64_t{s.RecalcPending});
  if (s.Options.WavelengthNm != 0) {
    // The holds and indices of dispersive molecules, track by track.
    for (int i = 0; i < TrackCount; ++i) {
      digest.Add(s.TrackDelay[i]);
      digest.Add(s.TrackRefractiveIndex[i]);
    }
  }
}

void AddPicture(TDigest& digest, const TImageView& view) {
  const TCanvas* picture = view.Picture();
  digest.Add(int64_t{view.Width()});
  for (int32_t y = 0; picture != nullptr && y < picture->Height(); ++y) {
    digest.AddPixels(picture->ScanLine(y), static_cast<size_t>(picture->Width()));
  }
}

struct TSample {
  TScenarioSettings Settings;
  int64_t FirstFrame;
};

// Every molecule count from 1 to 99, frame and water speeds spread over 0..99
// by two coprime strides, both first frames; then the corners.
std::vector<TSample> Samples() {
  std::vector<TSample> samples;
  for (int32_t m = 1; m <= 99; ++m) {
    samples.push_back({{m, (m * 37) % 100, (m * 61 + 13) % 100}, m % 2});
  }
  for (const int32_t f : {0, 99}) {
    for (const int32_t w : {0, 99}) {
      for (const int32_t m : {1, 2, 4, 99}) {
        samples.push_back({{m, f, w}, 0});
      }
    }
  }
  // The model's options: refractive indices from 1 (no hold) to 3, Galilean
  // and relativistic molecules, with the frame speed that relativistic ones
  // make no difference to.
  const int32_t indices[] = {1000, 1010, 1333, 2400, 3000};
  for (int k = 0; k < 10; ++k) {
    const TModelOptions options{indices[k % 5], k < 5 ? TMoleculeKind::Galilean : TMoleculeKind::Relativistic};
    samples.push_back({{(k * 23) % 99 + 1, (k * 37) % 100, (k * 61 + 13) % 100, options}, k % 2});
  }
  // A wavelength (n of real water) with and without dispersive molecules,
  // both kinds, over the visible range and slow to fast water.
  for (int k = 0; k < 8; ++k) {
    TModelOptions options;
    options.WavelengthNm = 380 + 54 * k;
    options.Dispersive = k % 4 != 0;
    options.Molecules = k < 4 ? TMoleculeKind::Galilean : TMoleculeKind::Relativistic;
    samples.push_back({{(k * 29) % 99 + 1, (k * 41) % 100, (k * 67 + 3) % 100, options}, k % 2});
  }
  // The skip-free step: the window's defaults, the corners of one, two and
  // 99 molecules at the fastest apparatus and water, a hold shorter than a
  // frame, and the options above.
  const TModelOptions skipFree{.SkipFree = true};
  for (const TScenarioSettings settings : {TScenarioSettings{4, 0, 40, skipFree}, {1, 99, 99, skipFree},
                                           {2, 99, 1, skipFree}, {99, 99, 99, skipFree}, {99, 0, 0, skipFree},
                                           {99, 99, 40, {.RefractiveIndexThousandths = 1001, .SkipFree = true}}}) {
    samples.push_back({settings, 0});
  }
  for (int k = 0; k < 10; ++k) {
    const TModelOptions options{.RefractiveIndexThousandths = indices[k % 5],
                                 .Molecules = k < 5 ? TMoleculeKind::Galilean : TMoleculeKind::Relativistic,
                                 .SkipFree = true};
    samples.push_back({{(k * 41) % 99 + 1, (k * 29) % 100, (k * 53 + 7) % 100, options}, (k + 1) % 2});
  }
  // The skip-free step with dispersive molecules, whose tracks hold for
  // different times.
  for (int k = 0; k < 4; ++k) {
    TModelOptions options;
    options.WavelengthNm = 400 + 113 * k;
    options.Dispersive = true;
    options.Molecules = k % 2 == 0 ? TMoleculeKind::Galilean : TMoleculeKind::Relativistic;
    options.SkipFree = true;
    samples.push_back({{(k * 31) % 99 + 1, (k * 43) % 100, (k * 59 + 11) % 100, options}, k % 2});
  }
  return samples;
}

// Frames for `cycles` whole cycles of the slowest track (counted after the
// first step), at most `limit`.
int64_t FramesFor(const TSample& sample, int64_t cycles, int64_t limit) {
  THeadlessModel model(sample.Settings);
  model.Start(sample.FirstFrame);
  AdvanceSimulation(model.State);
  Real slowest = 0;
  for (int i = 0; i < TrackCount; ++i) {
    slowest = model.State.CyclePeriod[i] > slowest ? model.State.CyclePeriod[i] : slowest;
  }
  const int64_t frames = Trunc(slowest * static_cast<Real>(cycles) / TimeStep) + 2;
  return frames < limit ? frames : limit;
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The same bytes as elsewhere: no \r before each \n.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  if (argc > 2 || (argc == 2 && !quick)) {
    std::fprintf(stderr, "usage: model_digest [--quick]\n");
    return 2;
  }
  const int64_t cycles = quick ? 2 : 4;
  const int64_t limit = quick ? 12000 : 60000;
  // One pair of views for every sample, as a window keeps its pictures
  // through every change of the settings.
  TImageView image1{ViewLeft, Image1Top, InitialViewWidth, ViewHeight};
  TImageView image2{ViewLeft, Image2Top, InitialViewWidth, ViewHeight};
  TImageViewPort port1{image1};
  TImageViewPort port2{image2};
  for (const TSample& sample : Samples()) {
    const int64_t frames = FramesFor(sample, cycles, limit);
    TSimulationState state{};
    THeadlessInputs inputs(sample.Settings);
    const TSettingsControls controls{&inputs.SpinEdit1, &inputs.SpinEdit2, &inputs.SpinEdit3,
                                     &port1,            &port2,            &sample.Settings.Options};
    inputs.SetOnChange([&] { ApplySettings(state, controls); });
    StartScenario(state, controls, sample.FirstFrame);
    TDigest digest;
    int64_t done = 0;
    std::printf("molecules %d, frame speed %d, water speed %d, first frame %lld, %lld frames",
                sample.Settings.MoleculeCount, sample.Settings.FrameSpeed, sample.Settings.WaterSpeed,
                static_cast<long long>(sample.FirstFrame), static_cast<long long>(frames));
    const TModelOptions& options = sample.Settings.Options;
    if (options != TModelOptions{}) {
      std::printf(", n %d/1000, %s molecules", options.RefractiveIndexThousandths,
                  options.Molecules == TMoleculeKind::Relativistic ? "relativistic" : "Galilean");
      if (options.WavelengthNm != 0) {
        std::printf(", %d nm%s", options.WavelengthNm, options.Dispersive ? ", dispersive" : "");
      }
      if (options.SkipFree) {
        std::printf(", skip-free step");
      }
    }
    std::printf(":");
    RunFrames(state, frames, [&] {
      AddState(digest, state);
      if (++done % DrawEvery == 0) {
        DrawScene(state, TSceneViews{&image1, &image2});
        AddPicture(digest, image1);
        AddPicture(digest, image2);
      }
      if (done % CheckpointEvery == 0 || done == frames) {
        std::printf(" %016llx", static_cast<unsigned long long>(digest.Value));
      }
      return true;
    });
    std::printf("\n");
  }
  return std::ferror(stdout) ? 1 : 0;
}
