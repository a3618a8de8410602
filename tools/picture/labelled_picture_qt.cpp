/*
 * Draws the label strip and the picture into one pixel buffer. Label starts Qt on its first call,
 * lays out the strip for the picture's width, paints rules and texts into the top rows and copies
 * the picture below them. The buffer belongs to the labeller and is reused, so the picture passed
 * in must not be the one an earlier call returned.
 */
#include "labelled_picture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "gui_application.h"

namespace {

QFont LabelFont(const TLabelText& text, int32_t size) {
  QFont font(QString::fromUtf8(LabelFontFamily.data(), static_cast<qsizetype>(LabelFontFamily.size())));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(size);
  font.setBold(text.Bold);
  return font;
}

// One text at its size, or smaller until it fits its width (as the page does).
void DrawLabelText(QPainter& painter, const TLabelText& text) {
  const QString words = QString::fromStdString(text.Text);
  QFont font = LabelFont(text, text.Size);
  double width = QFontMetricsF(font).horizontalAdvance(words);
  // Shrinks one pixel at a time and measures again; if no size down to LabelMinimumSize fits, the
  // last one tried is drawn and overruns the width.
  for (int32_t size = text.Size - 1; width > text.Width && size >= LabelMinimumSize; --size) {
    font = LabelFont(text, size);
    width = QFontMetricsF(font).horizontalAdvance(words);
  }
  painter.setFont(font);
  // Uses the width of the final font: right-aligned at X 200, a text 50 wide starts at 150.
  const double x = text.Align == TLabelAlign::Right ? text.X - width : text.X;
  painter.drawText(QPointF(x, text.Baseline), words);
}

} // namespace

struct TPictureLabeller::TPainter {
  TQuietQt Quiet; // made before Qt starts, ended after it has shut down
  std::unique_ptr<QGuiApplication> Application = StartGuiApplication();
};

bool CanDrawLabels() { return true; }

TPictureLabeller::TPictureLabeller() = default;
// Defined here, where TPainter is complete, because unique_ptr needs the whole type to delete it.
TPictureLabeller::~TPictureLabeller() = default;

const TScenePicture* TPictureLabeller::Label(const TScenePicture& picture, const TLabelScene& scene,
                                             std::string&) {
  if (Painter == nullptr) {
    Painter = std::make_unique<TPainter>();
  }
  const TLabelStrip strip = LayOutLabelStrip(scene, picture.Width);
  Labelled.Width = strip.Width;
  Labelled.Height = strip.Height + picture.Height;
  // White serves as the strip's background and fills the space right of a picture narrower than
  // the strip.
  Labelled.Pixels.assign(static_cast<size_t>(Labelled.Width) * static_cast<size_t>(Labelled.Height), ColorWhite);
  {
    // The strip drawn straight into the top rows: 0xffRRGGBB is Format_RGB32.
    QImage image(reinterpret_cast<uchar*>(Labelled.Pixels.data()), strip.Width, strip.Height,
                 static_cast<qsizetype>(strip.Width) * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    for (const TLabelRule& rule : strip.Rules) {
      // Right is exclusive: a rule from 10 to 30 colours columns 10 to 29.
      painter.fillRect(rule.Left, rule.Top, rule.Right - rule.Left, 1, QColor::fromRgb(rule.Color));
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    for (const TLabelText& text : strip.Texts) {
      DrawLabelText(painter, text);
    }
  }
  for (int32_t y = 0; y < picture.Height; ++y) {
    // The two row lengths differ, so each row is copied alone: under a strip of 40 rows, picture
    // row 0 starts at pixel 40 * Labelled.Width. The strip must be at least as wide as the
    // picture.
    std::copy_n(picture.Pixels.begin() + static_cast<ptrdiff_t>(y) * picture.Width, picture.Width,
                Labelled.Pixels.begin() + static_cast<ptrdiff_t>(strip.Height + y) * Labelled.Width);
  }
  return &Labelled;
}
