#include "image_view.h"

void TImageView::SetLeft(int32_t left) {
  if (left != ViewLeft) {
    ViewLeft = left;
    NotifyPlacement();
  }
}

void TImageView::SetTop(int32_t top) {
  if (top != ViewTop) {
    ViewTop = top;
    NotifyPlacement();
  }
}

void TImageView::SetWidth(int32_t width) {
  if (width != ViewWidth) {
    ViewWidth = width;
    NotifyPlacement();
  }
}

void TImageView::SetHeight(int32_t height) {
  if (height != ViewHeight) {
    ViewHeight = height;
    NotifyPlacement();
  }
}

void TImageView::SetVisible(bool visible) {
  if (visible != ViewVisible) {
    ViewVisible = visible;
    NotifyPlacement();
  }
}

TCanvas& TImageView::Canvas() {
  if (!Bitmap) {
    Bitmap = std::make_unique<TCanvas>(ViewWidth, ViewHeight);
  }
  return *Bitmap;
}

void TImageView::Repaint() {
  if (Presenter != nullptr) {
    Presenter->PresentPicture();
  }
}

void TImageView::NotifyPlacement() {
  if (Presenter != nullptr) {
    Presenter->PlacementChanged();
  }
}
