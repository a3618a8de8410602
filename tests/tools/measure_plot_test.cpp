#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <filesystem>
#include <string>
#include <vector>

#include "measure/measure.h"
#include "tools/measure/measure_plot.h"

namespace {

namespace fs = std::filesystem;

class MeasurePlot : public testing::Test {
protected:
  void SetUp() override {
    Directory = fs::temp_directory_path() /
                ("fizeau-plot-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Directory);
    fs::create_directories(Directory);
  }
  void TearDown() override { fs::remove_all(Directory); }

  fs::path Directory;
};

// Counts the pixels of one colour, give or take the edges that antialiasing softens.
int CountPixels(const QImage& image, QColor colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
              std::abs(pixel.blue() - colour.blue()) <
          30) {
        ++count;
      }
    }
  }
  return count;
}

TEST_F(MeasurePlot, WritesAReadablePngWithPointsAndCurves) {
  const TMeasureSettings settings{4, 0, {0, 40, 99}, 3};
  std::vector<TWaterSpeedMeasurement> results;
  for (const int32_t speed : settings.WaterSpeeds) {
    results.push_back(MeasureWaterSpeed(settings, speed));
  }
  const fs::path file = Directory / "fresnel.png";
  std::string error;
  ASSERT_TRUE(CheckPlotPath(file.string(), error)) << error;
  ASSERT_TRUE(WriteMeasurePlot(file.string(), settings, results, error)) << error;

  QImageReader reader(QString::fromStdString(file.string()));
  EXPECT_EQ(reader.format(), "png");
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(image.size(), QSize(PlotWidth, PlotHeight));
  // Track 3's filled markers (dark blue) and Fresnel's line (green) are there;
  // the picture is mostly white background, with text in black.
  EXPECT_GT(CountPixels(image, QColor(20, 60, 160)), 50);
  EXPECT_GT(CountPixels(image, QColor(0, 140, 60)), 300);
  EXPECT_GT(CountPixels(image, Qt::black), 2000) << "title, labels, ticks";
  EXPECT_GT(CountPixels(image, Qt::white), PlotWidth * PlotHeight / 2);
  // Written beside its place and renamed: nothing else is left in the directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(Directory), fs::directory_iterator()), 1);
}

TEST_F(MeasurePlot, ReplacesAnOldPictureAndDrawsNoFresnelAwayFromFrameSpeedZero) {
  const fs::path file = Directory / "moving.png";
  {
    std::FILE* old = std::fopen(file.c_str(), "w");
    std::fputs("not a picture", old);
    std::fclose(old);
  }
  const TMeasureSettings settings{7, 60, {10}, 2};
  std::string error;
  ASSERT_TRUE(WriteMeasurePlot(file.string(), settings, {MeasureWaterSpeed(settings, 10)}, error)) << error;
  const QImage image(QString::fromStdString(file.string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(CountPixels(image, QColor(0, 140, 60)), 0);
}

// Points whose measured speed includes skips carry a magenta cross, and the
// legend explains it; a run without skips shows neither.
TEST_F(MeasurePlot, MarksPointsWithSkipsAndNamesTheMarkInTheLegend) {
  const QColor skipMark(200, 0, 200);
  const QRect plotArea(95, 90, 790, 540);
  const QRect legend(900, 0, PlotWidth - 900, PlotHeight);
  const auto draw = [&](const TMeasureSettings& settings, int32_t waterSpeed, bool expectSkips) {
    const TWaterSpeedMeasurement result = MeasureWaterSpeed(settings, waterSpeed);
    bool skips = false;
    for (const TTrackMeasurement& track : result.Tracks) {
      skips = skips || (!track.Ambiguous() && track.Skips != 0);
    }
    EXPECT_EQ(skips, expectSkips) << "pick settings with" << (expectSkips ? "" : "out") << " skips";
    const fs::path file = Directory / "skips.png";
    std::string error;
    EXPECT_TRUE(WriteMeasurePlot(file.string(), settings, {result}, error)) << error;
    return QImage(QString::fromStdString(file.string()));
  };
  const QImage skipped = draw(TMeasureSettings{5, 90, {40}, 20}, 40, true);
  EXPECT_GT(CountPixels(skipped.copy(plotArea), skipMark), 10) << "a cross over each point with skips";
  EXPECT_GT(CountPixels(skipped.copy(legend), skipMark), 10) << "the cross in the legend";
  // (The skip-free step: no skips whatever the scene.)
  const QImage plain = draw(TMeasureSettings{4, 0, {40}, 3, {.SkipFree = true}}, 40, false);
  EXPECT_EQ(CountPixels(plain, skipMark), 0);
}

// In real water (n = 1.333) the historical drag coefficients stand on the
// plot as bands, named in the legend; at the window's n = 1.5 they do not.
TEST_F(MeasurePlot, ShowsTheHistoricalMeasurementsInRealWaterOnly) {
  const QColor band(222, 194, 238); // the band's translucent violet over white
  const QRect legend(900, 0, PlotWidth - 900, PlotHeight);
  const auto draw = [&](int32_t thousandths) {
    const TMeasureSettings settings{4, 0, {0, 50}, 3, {thousandths, TMoleculeKind::Galilean}};
    const fs::path file = Directory / "history.png";
    std::string error;
    EXPECT_TRUE(WriteMeasurePlot(file.string(), settings,
                                 {MeasureWaterSpeed(settings, 0), MeasureWaterSpeed(settings, 50)}, error))
        << error;
    return QImage(QString::fromStdString(file.string()));
  };
  const QImage water = draw(1333);
  EXPECT_GT(CountPixels(water, band), 2000);
  EXPECT_GT(CountPixels(water.copy(legend), band), 100) << "the band in the legend";
  EXPECT_EQ(CountPixels(draw(1500).copy(legend), band), 0);
}

TEST_F(MeasurePlot, RefusesPathsItCannotWrite) {
  std::string error;
  EXPECT_FALSE(CheckPlotPath((Directory / "missing" / "plot.png").string(), error));
  EXPECT_EQ(error, "fizeau-trace: --plot cannot write '" + (Directory / "missing" / "plot.png").string() +
                       "': no directory '" + (Directory / "missing").string() + "'");
  fs::create_directory(Directory / "taken.png");
  EXPECT_FALSE(CheckPlotPath((Directory / "taken.png").string(), error));
  EXPECT_EQ(error, "fizeau-trace: --plot cannot write '" + (Directory / "taken.png").string() + "': it is a directory");

  const TMeasureSettings settings{4, 0, {}, 1};
  EXPECT_FALSE(WriteMeasurePlot((Directory / "missing" / "plot.png").string(), settings, {}, error));
  EXPECT_EQ(error.find("fizeau-trace: --plot cannot write '"), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

} // namespace

// The plot draws in a running Qt GUI application, here on the offscreen
// platform unless another one is asked for.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
