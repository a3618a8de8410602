/*
 * Encodes a picture as PNG in memory with QImageWriter, leaving it to the caller where the bytes
 * go.
 */
#include "png_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

bool CanWritePng() { return true; }

bool EncodePng(const TScenePicture& picture, std::string& bytes, std::string& error) {
  // Wraps the pixels without a copy: 0xffRRGGBB is Format_RGB32.
  const QImage image(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width, picture.Height,
                     static_cast<qsizetype>(picture.Width) * 4, QImage::Format_RGB32);
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) {
    error = writer.errorString().toStdString();
    return false;
  }
  // Reached only after a complete encode, so a failure leaves the caller's `bytes` as they were.
  bytes.assign(encoded.constData(), static_cast<size_t>(encoded.size()));
  return true;
}
