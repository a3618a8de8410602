/*
 * Turns the program's arguments into one TCommandLine and builds the help text. The parser walks
 * the arguments once and offers each option to a chain of readers, one per group of settings,
 * which write straight into the matching member. Rules that span several options are checked only
 * after the last argument has been read. The help text is a template whose placeholders are filled
 * from the same range and default constants the options are defined with, so a changed limit needs
 * no edit of the text.
 */
#include "command_line.h"

#include <cstdio>
#include <string>

#include "measure/measure.h"
#include "tools/common/quoted_argument.h"
#include "tools/picture/snapshot_options.h"

namespace {

// The help text; each "{NAME}" stands for the range and default of the
// input or setting of that name, filled in from where they are defined.
constexpr std::string_view UsageTemplate =
    "usage: fizeau-trace [--molecules N] [--frame-speed P] [--water-speed P] [--frames K]\n"
    "                    [--first-frame 0|1] [--every S] [--snapshot FRAME:FILE]...\n"
    "                    [--labels] [--refractive-index N | --wavelength NM]\n"
    "                    [--relativistic] [--dispersive] [--skip-free]\n"
    "\n"
    "Runs the light-in-moving-water model without a window and prints one CSV row\n"
    "per printed frame: the frame counter, SimTime, WaterShift, and for the four\n"
    "photon tracks CyclePhase, PhotonPos and OppositePos, each real with 21\n"
    "significant digits (reads back to the same 80-bit value).\n"
    "\n"
    "  --molecules N     water molecules in the ring, {molecules}\n"
    "  --frame-speed P   speed of the apparatus in percent of c, {frame-speed}\n"
    "  --water-speed P   speed of the water in percent, {water-speed}\n"
    "  --refractive-index N\n"
    "                    the water's refractive index n, {refractive-index}, at most\n"
    "                    three decimals (default {n}: the window's model)\n"
    "  --relativistic    relativistic molecules: a molecule holds light for its own\n"
    "                    delay, stretched by the water's time dilation, so light in\n"
    "                    moving water runs at Einstein's sum of velocities, and the\n"
    "                    frame speed changes nothing (default: Galilean molecules,\n"
    "                    the window's model)\n"
    "  --wavelength NM   the light's wavelength in vacuum, {wavelength} nanometres:\n"
    "                    n becomes that of distilled water at 20 C for it (Daimon\n"
    "                    and Masumura 2007: 1.3334 at 589 nm); not with\n"
    "                    --refractive-index (default: none, n as set)\n"
    "  --dispersive      dispersive molecules (needs --wavelength): each holds light\n"
    "                    for (n(L') - 1) d / c, L' the wavelength it sees, shifted\n"
    "                    by the water's motion (Doppler), so that the drag measured\n"
    "                    is Lorentz's 1 - 1/n^2 - (L/n) dn/dL (default: off)\n"
    "  --skip-free       the skip-free step: flights and holds begin and end at their\n"
    "                    own times within a frame, and an arriving photon is put on\n"
    "                    the molecule it reached, never on another (default: the\n"
    "                    window's step, whose snap can skip molecules)\n"
    "  --frames K        frames to run, 1..2147483647 (default 3334)\n"
    "  --first-frame F   0: the first step after start-up; 1: the first step after\n"
    "                    a change of the settings (default 0)\n"
    "  --every S         print every S-th frame, S >= 1 (default 1)\n"
    "  --snapshot FRAME:FILE\n"
    "                    after the step of frame FRAME (a frame of the run) write\n"
    "                    both views as the window shows them, one above the other,\n"
    "                    to FILE (.png or .ppm); may be given more than once\n"
    "  --labels          draw each snapshot (and each picture of --video) under a\n"
    "                    strip of 74 pixels that says the settings, the step, each\n"
    "                    view's water and each row's light, with or against the\n"
    "                    water (needs the build with Qt)\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "       fizeau-trace --measure [--molecules N] [--frame-speed P] [--water-speeds LIST]\n"
    "                    [--cycles C] [--jobs N] [--csv | --wide] [--plot FILE.png]\n"
    "                    [--refractive-index N | --wavelength NM] [--relativistic]\n"
    "                    [--dispersive] [--skip-free]\n"
    "\n"
    "Measures each photon track's average speed relative to the apparatus, for each\n"
    "water speed of the list, and prints it beside the model's prediction and, with\n"
    "the apparatus at rest (frame speed 0, or relativistic molecules), Fresnel's drag\n"
    "and the relativistic velocity addition, with the drag coefficients they give.\n"
    "\n"
    "  --water-speeds L  water speeds in percent: integers 0..99 and ranges A-B or\n"
    "                    A-B/S (B included), comma-separated (default 0-99/5)\n"
    "  --cycles C        the fewest whole cycles of each track to measure, 1..1000000\n"
    "                    (default {cycles}); each track runs on until the frames' steps\n"
    "                    leave its measured speed within {tolerance} c of the model's mean\n"
    "  --jobs N          water speeds measured at once, each by a thread of its own,\n"
    "                    1..{jobs} (default: one per processor); the same output either way\n"
    "  --csv             CSV with a header line instead of the table\n"
    "  --wide            the table with every speed in px/t as well (152 columns)\n"
    "  --plot FILE.png   also draw the measured speeds against the water speed\n"
    "\n"
    "       fizeau-trace --video FILE [--molecules N] [--frame-speed P] [--water-speed P]\n"
    "                    [--first-frame 0|1] [--frames K] [--every S] [--fps R]\n"
    "                    [--video-scale N] [--labels] [--refractive-index N |\n"
    "                    --wavelength NM] [--relativistic] [--dispersive]\n"
    "                    [--skip-free]\n"
    "\n"
    "Writes both views of frames F, F + S, F + 2S, ... (K frames of the model in\n"
    "all) as a clip at R pictures per second, each picture as --snapshot draws it.\n"
    "The file's ending picks the format: .mp4 (H.264, plays in browsers and slide\n"
    "programs), .webm (VP9) or .gif (the exact colours, looping). With --video,\n"
    "--every defaults to 40 and --frames to 12000: at the default settings and\n"
    "30 pictures per second a photon crosses the ring in about 5 s (3 s with the\n"
    "water, 6.5 s against it), and the clip lasts 10 s.\n"
    "\n"
    "  --video FILE      the clip to write (.mp4, .webm or .gif)\n"
    "  --fps R           pictures per second, 1..240 (a GIF 1..50; default 30)\n"
    "  --video-scale N   draw each picture pixel as N x N pixels of the clip, 1..4;\n"
    "                    .mp4 and .webm store colour per 2 x 2 pixels: 1, 2 or 4\n"
    "                    (default 2, so that the red photons stay red; .gif 1)\n"
    "\n"
    "Exit status: 0 when done; 2 for a usage error, found before anything runs\n"
    "(a bad option, or an output file that cannot be written); 1 for a failure\n"
    "while running (stdout, a snapshot, the plot or the video could not be\n"
    "written). Every error is one line on stderr naming the option and the file.\n";

// Gives the form "MIN..MAX (default D)": a ModelMin of 1, a MaxValue of 50 and a Default of 10
// would read "1..50 (default 10)". The lower end is ModelMin, whereas the refractive index and
// wavelength entries in BuildUsage are written from MinValue.
std::string RangeText(const TInputRange& input) {
  return std::to_string(input.ModelMin) + ".." + std::to_string(input.MaxValue) + " (default " +
         std::to_string(input.Default) + ")";
}

std::string BuildUsage() {
  // One entry for each placeholder in the template. The braces belong to the token, so "{n}"
  // cannot match inside a longer name. A placeholder added to the template needs an entry here, or
  // the help prints it with its braces.
  const std::pair<std::string_view, std::string> fills[] = {
      {"{molecules}", RangeText(MoleculesInput)},
      {"{frame-speed}", RangeText(FrameSpeedInput)},
      {"{water-speed}", RangeText(WaterSpeedInput)},
      {"{refractive-index}", ThousandthsText(RefractiveIndexInput.MinValue) + ".." +
                                 ThousandthsText(RefractiveIndexInput.MaxValue)},
      {"{n}", ThousandthsText(RefractiveIndexInput.Default)},
      {"{wavelength}", std::to_string(WavelengthInput.MinValue) + ".." + std::to_string(WavelengthInput.MaxValue)},
      {"{cycles}", std::to_string(DefaultMeasureCycles)},
      {"{tolerance}", PrintReal("%.3Lg", DefaultMeasureTolerance)},
      {"{jobs}", std::to_string(MaxMeasureJobs)},
  };
  std::string usage(UsageTemplate);
  // Each token is searched for afresh in the text as it now stands, so earlier replacements that
  // shifted the positions do no harm. Only the first occurrence is filled: a placeholder used
  // twice in the template would keep its second copy unfilled. Line breaks are fixed in the
  // template, so a longer range simply makes its line longer.
  for (const auto& [token, text] : fills) {
    const size_t at = usage.find(token);
    if (at != std::string::npos) {
      usage.replace(at, token.size(), text);
    }
  }
  return usage;
}

// Reads the current option into the command whose option it is.
TOptionRead ReadOption(TArgumentReader& reader, TCommandLine& line, std::string& error) {
  // A reader answers NotMine to pass the option on; Read or Refused ends the chain, because every
  // later step runs only on NotMine. For example, "--fps" is passed over by the scene, trace,
  // snapshot, labels and measure readers before the video reader gets it. If two readers knew the
  // same name, the earlier one would take it.
  TOptionRead read = ReadSceneOption(reader, line.Scene, error);
  if (read == TOptionRead::NotMine) {
    read = ReadTraceOption(reader, line.Trace, error);
  }
  if (read == TOptionRead::NotMine) {
    read = ReadSnapshotOption(reader, line.Snapshots, error);
  }
  if (read == TOptionRead::NotMine) {
    read = ReadLabelsOption(reader, line.Labels, error);
  }
  if (read == TOptionRead::NotMine) {
    read = ReadMeasureOption(reader, line.Measure, error);
  }
  if (read == TOptionRead::NotMine) {
    read = ReadVideoOption(reader, line.Video, error);
  }
  // Still NotMine here only when all six readers passed the option over; the caller turns that
  // into the unknown-option error.
  return read;
}

} // namespace

std::string_view CommandLineUsage() {
  // Built on the first call and kept until the program ends, which is what keeps the returned view
  // valid. A plain local string would leave the caller with a dangling view.
  static const std::string usage = BuildUsage();
  return usage;
}

std::optional<TCommandLine> ParseCommandLine(std::span<const char* const> args, std::string& error) {
  // Options that are not given keep the defaults of these members. On an error the half-filled
  // object is dropped, so the caller never sees part of a command line.
  TCommandLine line;
  TArgumentReader reader(args);
  while (reader.Next()) {
    // Noted, but parsing goes on: a bad option after --help still fails the whole parse, and the
    // checks at the end still run. Acting on the flag is left to the caller.
    if (reader.IsBareFlag("--help") || reader.IsBareFlag("-h")) {
      line.Help = true;
      continue;
    }
    if (reader.IsBareFlag("--version")) {
      line.Version = true;
      continue;
    }
    // Inside this switch, continue moves the while loop on to the next argument. A refusal returns
    // with the message left to the reader that was handed `error`; only the unknown-option message
    // is composed here.
    switch (ReadOption(reader, line, error)) {
    case TOptionRead::Read:
      continue;
    case TOptionRead::Refused:
      return std::nullopt;
    case TOptionRead::NotMine:
      error = "fizeau-trace: unknown option " + QuotedArgument(reader.Name()) + " (try --help)";
      return std::nullopt;
    }
  }
  // These wait until all arguments are read, so the order of options on the command line does not
  // matter. The first failed check ends the chain, which keeps the error to a single problem.
  // OptionsGiven tells a check what was actually typed, which a value equal to its default cannot
  // show. The video check receives line.Trace before the snapshot check reads the frame range from
  // it; keep that order, since the usage text gives --video its own frame count: frame 5000 is
  // outside the usual 3334 frames but inside a clip's 12000.
  if (!CheckSceneOptions(reader.OptionsGiven(), error) ||
      !CheckMeasureOptions(line.Measure, reader.OptionsGiven(), error) ||
      !CheckVideoOptions(line.Video, reader.OptionsGiven(), line.Trace, error) ||
      !CheckSnapshotFrames(line.Snapshots, line.Trace.FirstFrame, line.Trace.Frames, error) ||
      !CheckLabelsOption(line.Labels, !line.Snapshots.empty() || !line.Video.File.empty(), error)) {
    return std::nullopt;
  }
  return line;
}
