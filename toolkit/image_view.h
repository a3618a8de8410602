// The image view without a window: the place and size of a rectangle that
// shows a picture at its top-left corner, unscaled and cut to its bounds, and
// the picture itself. The window's Qt widget presents it; without one,
// Repaint does nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "canvas.h"

// What shows a view on the screen. Installed by the view's widget.
class TImagePresenter {
public:
  // Puts the view's picture on the screen before returning.
  virtual void PresentPicture() = 0;
  // The view's Left, Top, Width, Height or Visible has changed.
  virtual void PlacementChanged() = 0;

protected:
  ~TImagePresenter() = default;
};

class TImageView {
public:
  TImageView() = default;
  // Place and size in pixels within the parent.
  TImageView(int32_t left, int32_t top, int32_t width, int32_t height)
      : ViewLeft(left), ViewTop(top), ViewWidth(width), ViewHeight(height) {}
  TImageView(const TImageView&) = delete;
  TImageView& operator=(const TImageView&) = delete;

  int32_t Left() const { return ViewLeft; }     // pixels from the parent's left edge
  int32_t Top() const { return ViewTop; }       // pixels from the parent's top edge
  int32_t Width() const { return ViewWidth; }   // pixels shown across
  int32_t Height() const { return ViewHeight; } // pixels shown down
  bool Visible() const { return ViewVisible; }  // true unless set otherwise
  void SetLeft(int32_t left);
  void SetTop(int32_t top);
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  void SetVisible(bool visible);

  // The canvas of the view's picture. The first call makes the picture with
  // the view's Width x Height at that moment; it is never resized or replaced
  // afterwards, whatever the view's size becomes.
  TCanvas& Canvas();
  // The picture, or null before the first call of Canvas().
  const TCanvas* Picture() const { return Bitmap.get(); }

  // Puts the picture on the screen before returning (nothing without a presenter).
  void Repaint();

  // The presenter told of repaints and changes of place; null for none. Not owned.
  void SetPresenter(TImagePresenter* presenter) { Presenter = presenter; }

private:
  void NotifyPlacement();
  // Sets one field of the place, size or visibility; a change tells the presenter.
  template <class T>
  void Place(T& field, T value);

  int32_t ViewLeft = 0;
  int32_t ViewTop = 0;
  int32_t ViewWidth = 0;
  int32_t ViewHeight = 0;
  bool ViewVisible = true;
  std::unique_ptr<TCanvas> Bitmap;
  TImagePresenter* Presenter = nullptr;
};
