/*
 * Checks that a widget built on a TImageView takes its place, size and visibility from the view
 * and draws the view's canvas unscaled, with the window colour where there is no picture. The
 * tests change the view and then look at the widget, through its properties, a grab of its pixels
 * or a count of its paint events.
 */
#include "toolkit/image_view_widget.h"

#include <QEvent>
#include <QImage>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TPaintCounter final : public QObject {
public:
  bool eventFilter(QObject*, QEvent* event) override {
    Paints += event->type() == QEvent::Paint ? 1 : 0;
    // False lets the event go on to the widget, so counting does not stop the painting.
    return false;
  }
  int Paints = 0;
};

// A view of the window's size in a parent, before and after its first frame.
class ImageViewWidgetTest : public testing::Test {
protected:
  ImageViewWidgetTest() { Parent.resize(930, 316); }

  // What the widget shows, as 0xffRRGGBB pixels.
  QImage Shown() { return Widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QRgb WindowColour() const { return Widget->palette().color(QPalette::Window).rgb(); }

  QWidget Parent;
  TImageView View{2, 35, 918, 86};
  // Parent owns the widget. Members are destroyed in reverse order, so the widget goes with
  // Parent, after View.
  TImageViewWidget* Widget = new TImageViewWidget(View, &Parent);
};

TEST_F(ImageViewWidgetTest, FollowsThePlaceSizeAndVisibilityOfItsView) {
  EXPECT_EQ(Widget->geometry(), QRect(2, 35, 918, 86));
  View.SetLeft(0);
  View.SetWidth(795);
  EXPECT_EQ(Widget->geometry(), QRect(0, 35, 795, 86));
  View.SetVisible(false);
  EXPECT_TRUE(Widget->isHidden());
  View.SetVisible(true);
  EXPECT_FALSE(Widget->isHidden());
  EXPECT_TRUE(Widget->testAttribute(Qt::WA_OpaquePaintEvent));
  EXPECT_EQ(Widget->focusPolicy(), Qt::NoFocus);
}

TEST_F(ImageViewWidgetTest, ShowsTheWindowColourWhileThereIsNoPicture) {
  const QImage shown = Shown();
  ASSERT_EQ(shown.size(), QSize(918, 86));
  int other = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      other += shown.pixel(x, y) != WindowColour() ? 1 : 0;
    }
  }
  EXPECT_EQ(other, 0);
}

// The picture keeps its 918 columns; a narrowed view shows its leftmost
// columns unscaled, a view wider than the picture shows the window colour
// beyond it.
TEST_F(ImageViewWidgetTest, ShowsThePictureUnscaledAtItsTopLeftCutToTheView) {
  TCanvas& canvas = View.Canvas();
  for (int y = 0; y < 86; ++y) {
    for (int x = 0; x < 918; ++x) {
      // The colour spells out the position: x 300, y 10 gives (44, 1, 10), so a shifted or scaled
      // picture does not match.
      canvas.ScanLine(y)[x] = RgbColor(static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y));
    }
  }
  for (const int width : {795, 930}) {
    View.SetWidth(width);
    const QImage shown = Shown();
    ASSERT_EQ(shown.size(), QSize(width, 86));
    int wrong = 0;
    for (int y = 0; y < 86; ++y) {
      for (int x = 0; x < width; ++x) {
        wrong += shown.pixel(x, y) != (x < 918 ? canvas.Pixel(x, y) : WindowColour()) ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0) << "view " << width << " wide";
  }
}

TEST_F(ImageViewWidgetTest, RepaintPaintsBeforeItReturns) {
  Parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Parent));
  View.Canvas();
  TPaintCounter counter;
  // Installed once the window is exposed, so that its first paint is not counted. No event loop
  // runs before the count is read, so a paint merely queued by Repaint would leave it at 0.
  Widget->installEventFilter(&counter);
  View.Repaint();
  EXPECT_EQ(counter.Paints, 1);
}

} // namespace
