#include "scene_picture.h"

#include <algorithm>

namespace {

// Copies the part of the view's picture that the view shows into `image`,
// starting at row `top`.
void CopyShownPicture(const TImageView& view, TScenePicture& image, int32_t top) {
  const TCanvas* picture = view.Picture();
  if (picture == nullptr) {
    return;
  }
  const int32_t columns = std::min({view.Width(), picture->Width(), image.Width});
  const int32_t rows = std::min(view.Height(), picture->Height());
  for (int32_t y = 0; y < rows && columns > 0; ++y) {
    const TColor* source = picture->ScanLine(y);
    std::copy_n(source, columns, image.Pixels.begin() + static_cast<ptrdiff_t>(top + y) * image.Width);
  }
}

} // namespace

void ComposeScene(const TImageView& upper, const TImageView& lower, TScenePicture& picture) {
  const int32_t upperHeight = std::max(upper.Height(), 0);
  picture.Width = std::max({upper.Width(), lower.Width(), 0});
  picture.Height = upperHeight + std::max(lower.Height(), 0);
  if (picture.Width == 0 || picture.Height == 0) {
    picture.Width = 0;
    picture.Height = 0;
    picture.Pixels.clear();
    return;
  }
  picture.Pixels.assign(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height), ColorWhite);
  CopyShownPicture(upper, picture, 0);
  CopyShownPicture(lower, picture, upperHeight);
}
