// The image view on the screen: shows a TImageView's picture at its top-left
// corner, unscaled and cut to the view's bounds, and follows the view's place,
// size and visibility.
#pragma once

#include <QImage>
#include <QWidget>

#include "toolkit/image_view.h"

class TImageViewWidget : public QWidget, public TImagePresenter {
public:
  // Presents `view` (not owned; it must outlive this widget) inside `parent`.
  TImageViewWidget(TImageView& view, QWidget* parent);
  ~TImageViewWidget() override;
  TImageViewWidget(const TImageViewWidget&) = delete;
  TImageViewWidget& operator=(const TImageViewWidget&) = delete;

  // Repaints at once: the picture is on the screen when this returns.
  void PresentPicture() override;
  void PlacementChanged() override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TImageView& View;
  QImage Picture; // wraps the view's pixels without a copy, once the picture exists
};
