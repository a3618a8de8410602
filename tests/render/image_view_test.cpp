#include "toolkit/image_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/image_view_port.h"

namespace {

class TRecordingPresenter final : public TImagePresenter {
public:
  explicit TRecordingPresenter(TImageView& view) : View(view) {}
  void PresentPicture() override { Log.push_back("present"); }
  void PlacementChanged() override {
    Log.push_back("place " + std::to_string(View.Left()) + " " + std::to_string(View.Top()) + " " +
                  std::to_string(View.Width()) + "x" + std::to_string(View.Height()) +
                  (View.Visible() ? " visible" : " hidden"));
  }
  TImageView& View;
  std::vector<std::string> Log;
};

TEST(ImageView, MakesItsPictureAtTheFirstCanvasRequestAndKeepsIt) {
  TImageView view(2, 35, 918, 86);
  EXPECT_EQ(view.Picture(), nullptr);
  view.SetWidth(795); // a resize before the first frame still counts
  TCanvas& canvas = view.Canvas();
  EXPECT_EQ(view.Picture(), &canvas);
  EXPECT_EQ(canvas.Width(), 795);
  EXPECT_EQ(canvas.Height(), 86);

  view.SetWidth(918);
  view.SetHeight(40);
  EXPECT_EQ(&view.Canvas(), &canvas);
  EXPECT_EQ(canvas.Width(), 795);
  EXPECT_EQ(canvas.Height(), 86);
}

TEST(ImageView, TellsItsPresenterOfRepaintsAndOfEveryChangeOfPlace) {
  TImageView view(2, 35, 918, 86);
  view.Repaint(); // no presenter: nothing happens
  TRecordingPresenter presenter(view);
  view.SetPresenter(&presenter);
  view.Repaint();
  view.SetWidth(918); // unchanged: no notice
  view.SetVisible(true);
  view.SetLeft(0);
  view.SetWidth(795);
  view.SetVisible(false);
  view.SetTop(139);
  view.SetHeight(80);
  EXPECT_EQ(presenter.Log, (std::vector<std::string>{"present", "place 0 35 918x86 visible",
                                                     "place 0 35 795x86 visible", "place 0 35 795x86 hidden",
                                                     "place 0 139 795x86 hidden", "place 0 139 795x80 hidden"}));
}

TEST(ImageViewPort, LetsTheSettingsPlaceAndResizeTheView) {
  TImageView view(2, 35, 918, 86);
  TImageViewPort port(view);
  TViewPort& settingsView = port;
  settingsView.SetWidth(795);
  settingsView.SetLeft(0);
  EXPECT_EQ(view.Width(), 795);
  EXPECT_EQ(view.Left(), 0);
}

} // namespace
