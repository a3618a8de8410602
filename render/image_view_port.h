// Lets ApplySettings resize and place an image view through the settings' view seam.
#pragma once

#include "sim/settings.h"
#include "toolkit/image_view.h"

class TImageViewPort final : public TViewPort {
public:
  explicit TImageViewPort(TImageView& view) : View(view) {}
  void SetWidth(int32_t width) override;
  void SetLeft(int32_t left) override;

private:
  TImageView& View;
};
