#include "tools/picture/snapshot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "render/headless_scene.h"
#include "sim/scenario.h"
#include "tools/picture/labelled_picture.h"
#include "tools/picture/snapshot_taker.h"
#include "tools/trace/trace.h"

namespace {

namespace fs = std::filesystem;

// Runs the trace with the taker's snapshots and counts the rows it prints after the header.
long RowsPrinted(const TTraceOptions& options, TSnapshotTaker& taker, TTraceStatus expected) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  EXPECT_EQ(RunTrace(taker.State(), taker.Controls(), options, out, [&] { return taker.AfterStep(); }), expected);
  std::fclose(out);
  const long lines = std::count(text, text + size, '\n');
  std::free(text);
  return lines - 1;
}

// The window's two views after the first frame of the defaults, and an empty folder for the files.
class SnapshotTest : public testing::Test {
protected:
  SnapshotTest() : Folder(fs::path(testing::TempDir()) / ("snapshot_test_" + std::to_string(::getpid()))) {
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Scene.Start(0);
    RunFrames(Scene.State(), 1, [&] {
      Scene.Draw();
      return true;
    });
  }
  ~SnapshotTest() override {
    fs::remove_all(Folder);
  }

  // Every pixel of the file is the pixel its view shows.
  void ExpectImageShowsViews(const fs::path& file, int width) {
    QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull()) << file;
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), 172);
    int wrong = 0;
    for (int y = 0; y < 172; ++y) {
      const TCanvas& picture = (y < 86 ? Scene.Upper() : Scene.Lower()).Canvas();
      for (int x = 0; x < width; ++x) {
        wrong += static_cast<TColor>(image.pixel(x, y)) != picture.Pixel(x, y % 86) ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels differ in " << file;
  }

  fs::path Folder;
  THeadlessScene Scene;
};

TEST_F(SnapshotTest, WritesBothViewsOneAboveTheOtherAsPngOrPpm) {
  std::string error;
  ASSERT_TRUE(WriteSnapshot(Scene.Compose(), (Folder / "frame.png").string(), error)) << error;
  ASSERT_TRUE(WriteSnapshot(Scene.Compose(), (Folder / "frame.PPM").string(), error)) << error;
  ExpectImageShowsViews(Folder / "frame.png", 918);
  ExpectImageShowsViews(Folder / "frame.PPM", 918);

  std::ifstream ppm(Folder / "frame.PPM", std::ios::binary);
  std::string header(15, '\0');
  ppm.read(header.data(), 15);
  EXPECT_EQ(header, "P6\n918 172\n255\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator{}), 2);
}

// A narrowed view shows only the leftmost columns of its 918-column picture.
TEST_F(SnapshotTest, TakesTheViewsCurrentWidth) {
  Scene.Upper().SetWidth(795);
  Scene.Lower().SetWidth(795);
  std::string error;
  ASSERT_TRUE(WriteSnapshot(Scene.Compose(), (Folder / "narrow.png").string(), error)) << error;
  EXPECT_EQ(Scene.Upper().Canvas().Width(), 918);
  ExpectImageShowsViews(Folder / "narrow.png", 795);
}

TEST_F(SnapshotTest, FailsWithOneLineAndLeavesNoFile) {
  for (const fs::path& file : {Folder / "frame.jpg", Folder / "frame", Folder / "png", Folder / "missing" / "frame.png",
                               Folder / "dir.png"}) {
    if (file.filename() == "dir.png") {
      fs::create_directory(file);
    }
    std::string error;
    EXPECT_FALSE(WriteSnapshot(Scene.Compose(), file.string(), error)) << file;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  // Only the folder made on purpose is there: no file, no temporary left over.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator{}), 1);
  EXPECT_TRUE(fs::is_empty(Folder / "dir.png"));
}

// Prints every row and writes the snapshots after the steps asked for, of
// the frames the window would show then.
TEST_F(SnapshotTest, TraceRunWritesTheFramesAskedFor) {
  TTraceOptions options;
  options.Frames = 4;
  const std::vector<TSnapshotRequest> snapshots = {
      {3, (Folder / "three.png").string()}, {1, (Folder / "one.ppm").string()}, {3, (Folder / "three.ppm").string()}};
  TSnapshotTaker taker(TScenarioSettings{}, snapshots);
  EXPECT_EQ(RowsPrinted(options, taker, TTraceStatus::Done), 4);

  // The same frames drawn by hand into this fixture's views.
  for (const int64_t frame : {1, 3}) {
    Scene.Start(0);
    RunFrames(Scene.State(), frame + 1, [&] {
      if (Scene.State().FrameCounter == frame) {
        Scene.Draw();
      }
      return true;
    });
    for (const char* name : frame == 1 ? std::vector<const char*>{"one.ppm"}
                                       : std::vector<const char*>{"three.png", "three.ppm"}) {
      ExpectImageShowsViews(Folder / name, 918);
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator{}), 3);
}

// A snapshot that cannot be written stops the run after the rows before it.
TEST_F(SnapshotTest, TraceRunStopsAtAFailedSnapshot) {
  TTraceOptions options;
  options.Frames = 10;
  TSnapshotTaker taker(TScenarioSettings{},
                       {{2, (Folder / "ok.png").string()}, {5, (Folder / "missing" / "no.png").string()}});
  EXPECT_EQ(RowsPrinted(options, taker, TTraceStatus::SnapshotFailed), 5); // frames 0 to 4
  EXPECT_NE(taker.Error().find("no.png"), std::string::npos) << taker.Error();
  EXPECT_TRUE(fs::exists(Folder / "ok.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator{}), 1);
}

// With --labels: the views as before, under the strip; its text is drawn
// (dark pixels on each line of it), and beside views the frame speed has
// shortened the strip keeps its width, white beside them.
TEST_F(SnapshotTest, LabelledPicturesStandUnderTheirStrip) {
  for (const int32_t frameSpeed : {0, 99}) {
    const TScenarioSettings settings(4, frameSpeed, 40);
    TSnapshotTaker plain(settings, {{2, (Folder / "plain.ppm").string()}});
    TSnapshotTaker labelled(settings, {{2, (Folder / "labelled.png").string()}}, true);
    TTraceOptions options;
    options.Frames = 3;
    RowsPrinted(options, plain, TTraceStatus::Done);
    RowsPrinted(options, labelled, TTraceStatus::Done);
    const QImage views(QString::fromStdString((Folder / "plain.ppm").string()));
    const QImage image(QString::fromStdString((Folder / "labelled.png").string()));
    ASSERT_EQ(image.width(), std::max(views.width(), LabelMinimumWidth));
    ASSERT_EQ(image.height(), LabelStripHeight + 172);
    int wrong = 0;
    for (int y = 0; y < 172; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb want = x < views.width() ? views.pixel(x, y) : qRgb(255, 255, 255);
        wrong += image.pixel(x, LabelStripHeight + y) != want ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0) << "frame speed " << frameSpeed;
    for (const TLabelText& text : LayOutLabelStrip(LabelSceneOf(settings, 2), views.width()).Texts) {
      int dark = 0;
      const int left = text.Align == TLabelAlign::Left ? text.X : text.X - text.Width;
      for (int y = text.Baseline - text.Size / 2; y < text.Baseline; ++y) {
        for (int x = left; x < left + text.Width; ++x) {
          dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        }
      }
      EXPECT_GT(dark, 20) << text.Key;
    }
  }
}

TEST(SnapshotFileName, KnowsPngAndPpmInAnyCase) {
  EXPECT_TRUE(IsSnapshotFileName("a.png"));
  EXPECT_TRUE(IsSnapshotFileName("dir/a.PpM"));
  EXPECT_FALSE(IsSnapshotFileName("a.jpg"));
  EXPECT_FALSE(IsSnapshotFileName(".pn"));
  EXPECT_FALSE(IsSnapshotFileName("a.png.txt"));
  // PNG by the whole ending, not by one letter of it.
  EXPECT_TRUE(IsPngSnapshotFile("dir/a.PnG"));
  EXPECT_FALSE(IsPngSnapshotFile("a.ppm"));
  EXPECT_FALSE(IsPngSnapshotFile("a.pnm"));
}

} // namespace
