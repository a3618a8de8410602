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
  const QRect pictureRect = Picture.isNull() ? QRect() : Picture.rect();
  const QRect shown = event->rect() & pictureRect;
  if (!shown.isEmpty()) {
    painter.drawImage(shown.topLeft(), Picture, shown);
  }
  // Where there is no picture (yet), the window's colour.
  const QRegion uncovered = QRegion(event->rect()) - QRegion(pictureRect);
  for (const QRect& rect : uncovered) {
    painter.fillRect(rect, palette().window());
  }
}
