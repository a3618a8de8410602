#include "web/web_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/headless_scene.h"
#include "sim/dispersion.h"
#include "sim/scenario.h"
#include "sim/simulation_state.h"

namespace {

std::u16string Units(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The fields by their place in the list of the scene's inputs.
constexpr int Molecules = 0;
constexpr int FrameSpeed = 1;
constexpr int WaterSpeed = 2;

// The picture of frame `frame` after a start-up, drawn the way fizeau-trace
// draws its snapshots, as RGBA bytes of what each view shows.
struct TReference {
  std::vector<uint8_t> Upper;
  std::vector<uint8_t> Lower;
  int32_t Width;
};

std::vector<uint8_t> ShownRgba(const TImageView& view) {
  std::vector<uint8_t> rgba;
  for (int32_t y = 0; y < view.Height(); ++y) {
    for (int32_t x = 0; x < view.Width(); ++x) {
      const TColor color = view.Picture()->Pixel(x, y);
      rgba.insert(rgba.end(), {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                               static_cast<uint8_t>(color), 255});
    }
  }
  return rgba;
}

TReference ReferencePicture(const TScenarioSettings& settings, int64_t frame) {
  THeadlessScene scene(settings);
  scene.Start(0);
  RunFrames(scene.State(), frame + 1, [&] {
    if (scene.State().FrameCounter == frame) {
      scene.Draw();
    }
    return true;
  });
  return {ShownRgba(scene.Upper()), ShownRgba(scene.Lower()), scene.Upper().Width()};
}

class WebPage : public testing::Test {
protected:
  std::string Text(int field) { return Ascii(Page.Field(field)->Text()); }

  TWebPage Page;
};

// The page's frames give the pictures of fizeau-trace, whatever it skips
// drawing on the way, and wherever its fields were put before the start.
TEST_F(WebPage, FramesShowTheSnapshotPicture) {
  struct TCase {
    const char* Molecules;
    const char* FrameSpeed;
    const char* WaterSpeed;
    TScenarioSettings Settings;
    int64_t Frame;
  };
  const TCase cases[] = {
      {"4", "0", "40", {4, 0, 40}, 0},       {"4", "0", "40", {4, 0, 40}, 777},
      {"3", "50", "99", {3, 50, 99}, 1234},  {"99", "99", "0", {99, 99, 0}, 300},
      {"abc", "150", "-5", {2, 99, 0}, 90},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Molecules) + " " + c.FrameSpeed + " " + c.WaterSpeed);
    const TReference expected = ReferencePicture(c.Settings, c.Frame);
    TWebPage page;
    page.EditText(Molecules, Units(c.Molecules));
    page.EditText(FrameSpeed, Units(c.FrameSpeed));
    page.EditText(WaterSpeed, Units(c.WaterSpeed));
    page.Start();
    // In uneven slices, as the page reaches a far frame.
    int64_t left = c.Frame + 1;
    while (left > 0) {
      const int64_t slice = left > 250 ? 250 : left;
      ASSERT_EQ(page.RunFrames(slice), slice);
      left -= slice;
    }
    EXPECT_EQ(page.ShownFrame(), c.Frame);
    EXPECT_EQ(page.Presenter(1).Width(), expected.Width);
    EXPECT_EQ(page.Presenter(1).Height(), 86);
    EXPECT_TRUE(page.Presenter(1).Pixels() == expected.Upper);
    EXPECT_TRUE(page.Presenter(2).Pixels() == expected.Lower);
    EXPECT_EQ(page.Image1().Picture()->Width(), 918);
  }
}

// Each field reads, clamps and restarts as the window's spin edit does.
TEST_F(WebPage, FieldsFollowTheSpinEditRule) {
  struct TCase {
    int Field;
    const char* Typed;
    const char* TextAfter;
    int32_t ValueAfter;
    bool Restarts;
  };
  const TCase cases[] = {
      {Molecules, "7", "7", 7, true},           {Molecules, "-3", "2", 2, true},
      {Molecules, "150", "99", 99, true},       {Molecules, "", "", 2, true},
      {Molecules, "4", "4", 4, false},          {WaterSpeed, "150", "99", 99, true},
      {WaterSpeed, "-5", "0", 0, true},         {WaterSpeed, "abc", "abc", 0, true},
      {WaterSpeed, "+41", "+41", 41, true},     {FrameSpeed, "100", "99", 99, true},
      {FrameSpeed, "1.5", "1.5", 0, true},      {FrameSpeed, "99999999999", "99999999999", 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Field) + " '" + c.Typed + "'");
    TWebPage page;
    page.Start();
    page.RunFrames(50);
    EXPECT_EQ(page.EditText(c.Field, Units(c.Typed)), c.Restarts);
    EXPECT_EQ(Ascii(page.Field(c.Field)->Text()), c.TextAfter);
    EXPECT_EQ(page.Field(c.Field)->Value(), c.ValueAfter);
    if (c.Restarts) {
      // Frame 0 of the new settings is on the views; the next frame is 1.
      EXPECT_EQ(page.ShownFrame(), 0);
      EXPECT_EQ(page.State().FrameCounter, 1);
    } else {
      EXPECT_EQ(page.ShownFrame(), 49);
    }
  }
}

TEST_F(WebPage, SettingsTakeTheClampedValues) {
  Page.Start();
  Page.EditText(WaterSpeed, u"150");
  Page.EditText(FrameSpeed, u"60");
  const Real forward = Page.State().ForwardLightSpeed;
  EXPECT_EQ(Page.State().WaterVelocity, ((Real{99} * 918) / 100) * (forward / 918));
  EXPECT_EQ(Page.Image1().Width(), 734);
  EXPECT_EQ(Page.Presenter(2).Width(), 734);
  EXPECT_EQ(Page.Image2().Picture()->Width(), 918);
}

// A count of 1 runs until the field loses the focus; a count of 0 stops the
// steps and the drawing, and the frame number with them.
TEST_F(WebPage, SmallMoleculeCounts) {
  Page.Start();
  Page.EditText(Molecules, u"1");
  EXPECT_EQ(Page.State().MoleculeCount, 1);
  EXPECT_EQ(Page.RunFrames(10), 10);
  EXPECT_TRUE(Page.LeaveField(Molecules));
  EXPECT_EQ(Text(Molecules), "2");
  EXPECT_EQ(Page.ShownFrame(), 0);

  EXPECT_TRUE(Page.EditText(Molecules, u"0"));
  EXPECT_EQ(Page.ShownFrame(), -1);
  EXPECT_EQ(Page.RunFrames(10), 0);
  EXPECT_EQ(Page.ShownFrame(), -1);
  EXPECT_EQ(Page.State().FrameCounter, 0);
  EXPECT_TRUE(Page.LeaveField(Molecules));
  EXPECT_EQ(Text(Molecules), "2");
  EXPECT_EQ(Page.ShownFrame(), 0);
}

// Arrow keys move by one through the clamping set; at a bound nothing changes.
TEST_F(WebPage, ArrowSteps) {
  Page.Start();
  EXPECT_TRUE(Page.StepField(WaterSpeed, 1));
  EXPECT_EQ(Text(WaterSpeed), "41");
  Page.EditText(WaterSpeed, u"99");
  EXPECT_FALSE(Page.StepField(WaterSpeed, 1));
  EXPECT_EQ(Text(WaterSpeed), "99");
  Page.EditText(Molecules, u"abc");
  EXPECT_TRUE(Page.StepField(Molecules, -1)); // reads 2, steps to 1, clamps to 2: "abc" becomes "2"
  EXPECT_EQ(Text(Molecules), "2");
}

// The wavelength: empty is none (n as the refractive index field says); a
// text sets real water's n at the wavelength the field reads, brought into
// 380..760, and dispersive molecules count only with a wavelength. Each
// change restarts the model with those options.
TEST_F(WebPage, WavelengthEmptyIsNoneAndDispersiveNeedsOne) {
  constexpr int RefractiveIndex = 3;
  constexpr int Wavelength = 5;
  constexpr int Dispersive = 6;
  Page.Start();
  EXPECT_EQ(Text(Wavelength), "");
  EXPECT_EQ(Page.Field(Wavelength)->Value(), 0);
  EXPECT_EQ(Page.State().Options, TModelOptions{});
  EXPECT_TRUE(Page.EditText(Dispersive, u"1"));
  EXPECT_FALSE(Page.ModelOptions().Dispersive);
  struct TCase {
    const char* Typed;
    int32_t Nanometres; // what the model takes
  };
  const TCase cases[] = {{"589", 589}, {"1000", 760}, {"-5", 380}, {"abc", 380}, {"", 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    Page.EditText(Wavelength, Units(c.Typed));
    EXPECT_EQ(Page.Field(Wavelength)->Value(), c.Nanometres);
    EXPECT_EQ(Page.State().Options.WavelengthNm, c.Nanometres);
    EXPECT_EQ(Page.State().Options.Dispersive, c.Nanometres != 0);
    EXPECT_EQ(Page.State().RefractiveIndex,
              c.Nanometres != 0 ? WaterRefractiveIndex(WavelengthMicrometres(c.Nanometres)) : Real{1.5});
    EXPECT_EQ(Page.ShownFrame(), 0);
  }
  // Empty stays empty on leaving and steps to sodium's 589; a number outside
  // the range is brought to its bound on leaving, as in every field.
  EXPECT_FALSE(Page.LeaveField(Wavelength));
  EXPECT_EQ(Text(Wavelength), "");
  EXPECT_TRUE(Page.StepField(Wavelength, -1));
  EXPECT_EQ(Text(Wavelength), "589");
  Page.EditText(Wavelength, u"9999");
  EXPECT_TRUE(Page.LeaveField(Wavelength));
  EXPECT_EQ(Text(Wavelength), "760");
  // The refractive index field keeps its own value for when the wavelength goes.
  Page.EditText(RefractiveIndex, u"2");
  EXPECT_EQ(Page.State().RefractiveIndex, WaterRefractiveIndex(WavelengthMicrometres(760)));
  Page.EditText(Wavelength, u"");
  EXPECT_EQ(Page.State().RefractiveIndex, 2);
}

// The address's frame reads by the fields' rule; a whole number outside
// 0..LastAddressFrame is brought to the nearer bound, never read as 0.
TEST(AddressFrame, ReadsByTheFieldsRuleAndBringsFarNumbersToABound) {
  const struct {
    const char16_t* Text;
    int64_t Frame;
    TFrameReading Reading;
  } cases[] = {
      {u"0", 0, TFrameReading::InRange},
      {u"800", 800, TFrameReading::InRange},
      {u"+0042", 42, TFrameReading::InRange},
      {u"2147483647", 2147483647, TFrameReading::InRange},
      {u"2147483648", LastAddressFrame, TFrameReading::OutOfRange},
      {u"3000000000", LastAddressFrame, TFrameReading::OutOfRange},
      {u"+99999999999999999999999999", LastAddressFrame, TFrameReading::OutOfRange},
      {u"-5", 0, TFrameReading::OutOfRange},
      {u"-99999999999", 0, TFrameReading::OutOfRange},
      {u"", 0, TFrameReading::NoNumber},
      {u"x", 0, TFrameReading::NoNumber},
      {u"1.5", 0, TFrameReading::NoNumber},
      {u"-", 0, TFrameReading::NoNumber},
      {u" 5", 0, TFrameReading::NoNumber},
      {u"3000000000x", 0, TFrameReading::NoNumber},
      {u"\u0663", 0, TFrameReading::NoNumber}, // another script's digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Ascii(c.Text));
    const TAddressFrame read = ReadAddressFrame(c.Text);
    EXPECT_EQ(read.Frame, c.Frame);
    EXPECT_EQ(read.Reading, c.Reading);
  }
}

} // namespace

// Restart shows frame 0 of the settings as they stand, as after a start-up
// with them; the tracked column names the red dash of each track on its row.
TEST_F(WebPage, RestartAndTrackedColumns) {
  EXPECT_EQ(Page.TrackedColumn(1), -1); // nothing shown before the start
  Page.EditText(Molecules, Units("5"));
  Page.EditText(WaterSpeed, Units("70"));
  Page.Start();
  ASSERT_EQ(Page.RunFrames(400), 400);
  Page.RestartScene();
  EXPECT_EQ(Page.ShownFrame(), 0);
  const TReference start = ReferencePicture({5, 0, 70}, 0);
  EXPECT_TRUE(Page.Presenter(1).Pixels() == start.Upper);
  EXPECT_TRUE(Page.Presenter(2).Pixels() == start.Lower);

  ASSERT_EQ(Page.RunFrames(1234), 1234);
  for (int track = 1; track <= 4; ++track) {
    SCOPED_TRACE(track);
    const int32_t column = Page.TrackedColumn(track);
    const int32_t row = TWebPage::TrackRow(track);
    const int32_t width = Page.Presenter(1).Width();
    ASSERT_GE(column, 0);
    ASSERT_LT(column, width);
    const std::vector<uint8_t>& pixels = Page.Presenter(track <= 2 ? 1 : 2).Pixels();
    for (const int32_t y : {row, row + 1}) {
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(column)) * 4;
      EXPECT_EQ(pixels[at], 255);
      EXPECT_EQ(pixels[at + 1], 0);
      EXPECT_EQ(pixels[at + 2], 0);
    }
  }
  EXPECT_EQ(Page.TrackedColumn(0), -1);
  EXPECT_EQ(Page.TrackedColumn(5), -1);
  EXPECT_EQ(TWebPage::TrackRow(5), -1);
}

// A smaller picture keeps, for each of its pixels, the most telling colour
// that falls on it: red before black before any other colour before white,
// the first of two equal ones.
TEST(ReduceRgba, EachPixelTakesTheMostTellingColourFallingOnIt) {
  constexpr uint8_t W[4] = {255, 255, 255, 255};
  constexpr uint8_t K[4] = {0, 0, 0, 255};       // a photon
  constexpr uint8_t R[4] = {255, 0, 0, 255};     // a followed photon
  constexpr uint8_t B[4] = {0, 0, 255, 255};     // a molecule
  constexpr uint8_t G[4] = {0, 128, 0, 255};     // another colour
  struct TCase {
    const char* Name;
    std::vector<const uint8_t*> Picture;
    int32_t Width, Height, ToWidth, ToHeight;
    std::vector<const uint8_t*> Expected;
  };
  const TCase cases[] = {
      {"three columns and two rows to a pixel", {W, B, W, K, W, W, /**/ W, W, W, W, R, W}, 6, 2, 2, 1, {B, R}},
      {"a photon over a molecule, white alone stays white", {B, K, W, W, /**/ B, B, W, W}, 4, 2, 2, 2, {K, W, B, W}},
      {"the first of two equal ranks", {G, B, B, G}, 4, 1, 2, 1, {G, B}},
      {"the same size: a copy", {K, W, R, B}, 2, 2, 2, 2, {K, W, R, B}},
      {"uneven: 5 columns to 3", {W, W, K, W, B}, 5, 1, 3, 1, {W, K, B}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> from;
    for (const uint8_t* pixel : c.Picture) {
      from.insert(from.end(), pixel, pixel + 4);
    }
    std::vector<uint8_t> to(static_cast<size_t>(c.ToWidth * c.ToHeight) * 4, 7);
    ReduceRgba(from.data(), c.Width, c.Height, to.data(), c.ToWidth, c.ToHeight);
    std::vector<uint8_t> expected;
    for (const uint8_t* pixel : c.Expected) {
      expected.insert(expected.end(), pixel, pixel + 4);
    }
    EXPECT_EQ(to, expected);
  }
}

// On a phone's width no photon and no molecule of a scene vanishes: each
// (a run of touching pixels of one colour in the view) still has a pixel
// of its colour in the reduced picture, and no coloured pixel turns white.
TEST_F(WebPage, ReducedViewsKeepEveryPhotonAndMolecule) {
  struct TReducedScene {
    const char* Molecules;
    const char* WaterSpeed;
    int64_t Frames;
  };
  // Right after a start every photon sits on a molecule; 99 molecules crowd the views.
  const TReducedScene scenes[] = {{"4", "40", 1}, {"4", "40", 1500}, {"99", "40", 1}, {"99", "70", 2345}, {"7", "99", 800}};
  for (const TReducedScene& scene : scenes) {
    TWebPage page;
    page.EditText(Molecules, Units(scene.Molecules));
    page.EditText(WaterSpeed, Units(scene.WaterSpeed));
    page.Start();
    ASSERT_EQ(page.RunFrames(scene.Frames), scene.Frames);
    for (const int view : {1, 2}) {
      TRgbaPresenter& presenter = page.Presenter(view);
      const int32_t width = presenter.Width();
      const int32_t height = presenter.Height();
      const std::vector<uint8_t> picture = presenter.Pixels();
      const auto colour = [&](int32_t x, int32_t y) {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return RgbColor(picture[at], picture[at + 1], picture[at + 2]);
      };
      for (const int32_t toWidth : {240, 320, 356, 390, 600, 917}) {
        SCOPED_TRACE(std::string(scene.Molecules) + " molecules, water " + scene.WaterSpeed + ", frame " +
                     std::to_string(scene.Frames) + ", view " + std::to_string(view) + ", width " +
                     std::to_string(toWidth));
        const int32_t toHeight = static_cast<int32_t>((int64_t{height} * toWidth + width / 2) / width);
        const std::vector<uint8_t>& reduced = presenter.Reduced(toWidth, toHeight);
        ASSERT_EQ(reduced.size(), static_cast<size_t>(toWidth * toHeight) * 4);
        const auto shown = [&](int32_t x, int32_t y) {
          const size_t at = (static_cast<size_t>(y * toHeight / height) * static_cast<size_t>(toWidth) +
                             static_cast<size_t>(x * toWidth / width)) * 4;
          return RgbColor(reduced[at], reduced[at + 1], reduced[at + 2]);
        };
        // Each run of touching pixels of one colour, found by a flood fill.
        std::vector<bool> seen(static_cast<size_t>(width * height), false);
        int photons = 0;
        int molecules = 0;
        for (int32_t y0 = 0; y0 < height; ++y0) {
          for (int32_t x0 = 0; x0 < width; ++x0) {
            const TColor own = colour(x0, y0);
            if (own == ColorWhite || seen[static_cast<size_t>(y0 * width + x0)]) {
              continue;
            }
            bool kept = false;
            std::vector<std::pair<int32_t, int32_t>> open{{x0, y0}};
            seen[static_cast<size_t>(y0 * width + x0)] = true;
            while (!open.empty()) {
              const auto [x, y] = open.back();
              open.pop_back();
              EXPECT_NE(shown(x, y), ColorWhite) << "pixel " << x << ", " << y;
              kept = kept || shown(x, y) == own;
              for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int32_t nx = x + dx;
                const int32_t ny = y + dy;
                if (nx >= 0 && nx < width && ny >= 0 && ny < height && !seen[static_cast<size_t>(ny * width + nx)] &&
                    colour(nx, ny) == own) {
                  seen[static_cast<size_t>(ny * width + nx)] = true;
                  open.push_back({nx, ny});
                }
              }
            }
            EXPECT_TRUE(kept) << "the run of colour " << std::hex << own << " at " << std::dec << x0 << ", " << y0;
            (own == ColorBlue ? molecules : photons) += 1;
          }
        }
        EXPECT_GT(photons, 0);
        EXPECT_GT(molecules, 0);
      }
    }
  }
  EXPECT_TRUE(TWebPage().Presenter(1).Reduced(10, 10).empty()); // nothing shown yet: no size fits
}
