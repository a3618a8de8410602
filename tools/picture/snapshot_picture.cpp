/*
 * Stacks two views into one plain picture and encodes it as PPM. ComposeSnapshot sizes the image
 * and fills it with white, then CopyShownPicture lays each view's pixels over it, so what is not
 * copied stays white.
 */
#include "snapshot_picture.h"

#include <algorithm>

#include "toolkit/image_view.h"

namespace {

// Copies the part of the view's picture that the view shows into `image`,
// starting at row `top`.
void CopyShownPicture(const TImageView& view, TSnapshotPicture& image, int32_t top) {
  const TCanvas* picture = view.Picture();
  if (picture == nullptr) {
    return;
  }
  // The smallest of the three widths keeps the copy inside both the source row and the image row.
  const int32_t columns = std::min({view.Width(), picture->Width(), image.Width});
  const int32_t rows = std::min(view.Height(), picture->Height());
  for (int32_t y = 0; y < rows && columns > 0; ++y) {
    const TColor* source = picture->ScanLine(y);
    std::copy_n(source, columns, image.Pixels.begin() + static_cast<ptrdiff_t>(top + y) * image.Width);
  }
}

} // namespace

TSnapshotPicture ComposeSnapshot(const TImageView& upper, const TImageView& lower) {
  TSnapshotPicture image;
  const int32_t upperHeight = std::max(upper.Height(), 0);
  // Negative sizes count as 0. Views of 300 x 86 and 200 x 86 give 300 x 172, with the lower one
  // starting at row 86 and white from column 200 on.
  image.Width = std::max({upper.Width(), lower.Width(), 0});
  image.Height = upperHeight + std::max(lower.Height(), 0);
  if (image.Width == 0 || image.Height == 0) {
    // A fresh picture, so that a size such as 300 x 0 is returned as 0 x 0.
    return TSnapshotPicture{};
  }
  image.Pixels.assign(static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height), ColorWhite);
  CopyShownPicture(upper, image, 0);
  CopyShownPicture(lower, image, upperHeight);
  return image;
}

std::string EncodePpm(const TSnapshotPicture& picture) {
  std::string bytes = "P6\n" + std::to_string(picture.Width) + " " + std::to_string(picture.Height) + "\n255\n";
  bytes.reserve(bytes.size() + picture.Pixels.size() * 3);
  for (const TColor pixel : picture.Pixels) {
    bytes += static_cast<char>((pixel >> 16) & 0xff);
    bytes += static_cast<char>((pixel >> 8) & 0xff);
    bytes += static_cast<char>(pixel & 0xff);
  }
  return bytes;
}
