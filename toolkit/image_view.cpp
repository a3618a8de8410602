/*
 * Every setter funnels through one compare-and-store helper that calls the presenter
 * synchronously, while the picture is allocated separately on first use.
 */
#include "image_view.h"

template <class T>
void TImageView::Place(T& field, T value) {
  if (value != field) {
    // Stored before notifying, so a presenter that reads the view back sees the new value.
    field = value;
    NotifyPlacement();
  }
}

void TImageView::SetLeft(int32_t left) { Place(ViewLeft, left); }

void TImageView::SetTop(int32_t top) { Place(ViewTop, top); }

void TImageView::SetWidth(int32_t width) { Place(ViewWidth, width); }

void TImageView::SetHeight(int32_t height) { Place(ViewHeight, height); }

void TImageView::SetVisible(bool visible) { Place(ViewVisible, visible); }

TCanvas& TImageView::Canvas() {
  if (!Bitmap) {
    // A picture made 918 wide stays so after SetWidth(734).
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
