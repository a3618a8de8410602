#include "toolkit/image_view_widget.h"

#include <QPainter>
#include <QPaintEvent>

TImageViewWidget::TImageViewWidget(TImageView& view, QWidget* parent) : QWidget(parent), View(view) {
  // Every paint covers the whole widget, so Qt need not paint what lies
  // behind it first (that would repaint the group box in every frame).
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  View.SetPresenter(this);
  PlacementChanged();
}

TImageViewWidget::~TImageViewWidget() { View.SetPresenter(nullptr); }

void TImageViewWidget::PresentPicture() { repaint(); }

void TImageViewWidget::PlacementChanged() {
  setGeometry(View.Left(), View.Top(), View.Width(), View.Height());
  setVisible(View.Visible());
}

void TImageViewWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const TCanvas* canvas = View.Picture();
  if (canvas != nullptr && Picture.isNull()) {
    // The picture is never resized or replaced, so one wrapper serves for good.
    Picture = QImage(canvas->Bits(), canvas->Width(), canvas->Height(), canvas->BytesPerLine(),
                     QImage::Format_RGB32);
  }
  const QRect area = event->rect();
  const QRect pictureRect = Picture.isNull() ? QRect() : Picture.rect();
  const QRect shown = area & pictureRect;
  if (!shown.isEmpty()) {
    painter.drawImage(shown.topLeft(), Picture, shown);
  }
  // Where there is no picture (yet), the window's colour: the strip right of
  // the picture and the strip below it (no region arithmetic: a frame's paint
  // allocates nothing of ours).
  if (shown != area) {
    const int pictureRight = pictureRect.isNull() ? 0 : pictureRect.right() + 1;
    const int pictureBottom = pictureRect.isNull() ? 0 : pictureRect.bottom() + 1;
    const QRect right = area & QRect(QPoint(pictureRight, area.top()), area.bottomRight());
    const QRect below = area & QRect(QPoint(area.left(), pictureBottom), QPoint(pictureRight - 1, area.bottom()));
    if (!right.isEmpty()) {
      painter.fillRect(right, palette().window());
    }
    if (!below.isEmpty()) {
      painter.fillRect(below, palette().window());
    }
  }
}
