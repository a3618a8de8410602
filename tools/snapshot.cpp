#include "snapshot.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstring>

#include "toolkit/image_view.h"

namespace {

// Copies the part of the view's picture that the view shows into `image`,
// starting at row `top`.
void CopyShownPicture(const TImageView& view, QImage& image, int top) {
  const TCanvas* picture = view.Picture();
  if (picture == nullptr) {
    return;
  }
  const int columns = std::min({view.Width(), picture->Width(), image.width()});
  const int rows = std::min(view.Height(), picture->Height());
  if (columns <= 0) {
    return;
  }
  for (int y = 0; y < rows; ++y) {
    std::memcpy(image.scanLine(top + y), picture->ScanLine(y), static_cast<size_t>(columns) * sizeof(TColor));
  }
}

} // namespace

bool WriteSnapshot(const TImageView& upper, const TImageView& lower, const std::string& file, std::string& error) {
  if (!IsSnapshotFileName(file)) {
    error = "cannot write " + file + ": the name must end in .png or .ppm";
    return false;
  }
  const int width = std::max({upper.Width(), lower.Width(), 0});
  const int upperHeight = std::max(upper.Height(), 0);
  const int height = upperHeight + std::max(lower.Height(), 0);
  if (width == 0 || height == 0) {
    error = "cannot write " + file + ": the views are empty";
    return false;
  }
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  CopyShownPicture(upper, image, 0);
  CopyShownPicture(lower, image, upperHeight);

  // QSaveFile writes to a temporary file beside the target and renames it on
  // commit; without a commit the temporary file is removed.
  QSaveFile out(QString::fromStdString(file));
  if (!out.open(QIODevice::WriteOnly)) {
    error = "cannot write " + file + ": " + out.errorString().toStdString();
    return false;
  }
  QImageWriter writer(&out, IsPngSnapshot(file) ? "png" : "ppm");
  if (!writer.write(image)) {
    error = "cannot write " + file + ": " + writer.errorString().toStdString();
    out.cancelWriting();
    return false;
  }
  if (!out.commit()) {
    error = "cannot write " + file + ": " + out.errorString().toStdString();
    return false;
  }
  return true;
}
