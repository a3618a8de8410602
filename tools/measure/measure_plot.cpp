#include "measure_plot.h"

#include "measure/drag_plot.h"
#include "tools/output/atomic_file.h"
#include "tools/output/output_file.h"
#include "tools/picture/gui_application.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <algorithm>
#include <memory>

namespace {

// Where things go, in pixels.
const QRectF PlotArea(95, 90, 790, 540);
constexpr double LegendLeft = 915;

QColor ColorOf(TPlotColor color) { return QColor(color.Red, color.Green, color.Blue, color.Alpha); }

QString TextOf(const TPlotText& text) { return QString::fromStdString(text.Text); }

QPen PenOf(const TPlotLine& line) {
  QPen pen(ColorOf(line.Color), line.Width);
  pen.setStyle(line.Dash == TPlotDash::Dashed ? Qt::DashLine : line.Dash == TPlotDash::Dotted ? Qt::DotLine
                                                                                             : Qt::SolidLine);
  return pen;
}

// The plot's units to pixels.
struct TMapping {
  const TDragPlot& Plot;
  QPointF operator()(TPlotPointXY p) const {
    const TPlotAxis& x = Plot.X;
    const TPlotAxis& y = Plot.Y;
    return {PlotArea.left() + (p.X - x.Min) / (x.Max - x.Min) * PlotArea.width(),
            PlotArea.bottom() - (p.Y - y.Min) / (y.Max - y.Min) * PlotArea.height()};
  }
};

void DrawMark(QPainter& painter, const TPlotMark& mark, QPointF at) {
  const QColor color = ColorOf(mark.Color);
  const double radius = mark.Hollow ? 8.5 : 4.5;
  const QRectF box(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius);
  painter.setPen(mark.Hollow ? QPen(color, 2.0) : QPen(color, 1.0));
  painter.setBrush(mark.Hollow ? QBrush(Qt::NoBrush) : QBrush(color));
  if (mark.Shape == TPlotShape::Square) {
    painter.drawRect(box);
  } else {
    painter.drawEllipse(box);
  }
}

// A cross over a point whose measured speed includes skips.
void DrawCross(QPainter& painter, QPointF at) {
  constexpr double Arm = 7;
  painter.setPen(QPen(ColorOf(SkipColor), 2.0));
  painter.drawLine(at + QPointF(-Arm, -Arm), at + QPointF(Arm, Arm));
  painter.drawLine(at + QPointF(-Arm, Arm), at + QPointF(Arm, -Arm));
}

void DrawTitle(QPainter& painter, const QFont& font, const TDragPlot& plot) {
  QFont titleFont = font;
  titleFont.setPixelSize(21);
  titleFont.setBold(true);
  painter.setFont(titleFont);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(0, 12, PlotWidth, 30), Qt::AlignCenter, TextOf(plot.Title));
  painter.setFont(font);
  painter.drawText(QRectF(0, 46, PlotWidth, 22), Qt::AlignCenter, TextOf(plot.Subtitle));
}

// Grid, ticks and their numbers, the frame and the axes' titles.
void DrawAxes(QPainter& painter, const TDragPlot& plot) {
  const TMapping map{plot};
  const QPen gridPen(QColor(225, 225, 225), 1.0);
  const QPen axisPen(Qt::black, 1.2);
  for (const TPlotTick& tick : plot.X.Ticks) {
    const QPointF at = map({tick.Value, plot.Y.Min});
    painter.setPen(gridPen);
    painter.drawLine(QPointF(at.x(), PlotArea.top()), QPointF(at.x(), PlotArea.bottom()));
    painter.setPen(Qt::black);
    painter.drawLine(at, at + QPointF(0, 5));
    painter.drawText(QRectF(at.x() - 30, PlotArea.bottom() + 8, 60, 20), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromStdString(tick.Text));
  }
  for (const TPlotTick& tick : plot.Y.Ticks) {
    const QPointF at = map({plot.X.Min, tick.Value});
    painter.setPen(gridPen);
    painter.drawLine(QPointF(PlotArea.left(), at.y()), QPointF(PlotArea.right(), at.y()));
    painter.setPen(Qt::black);
    painter.drawLine(at, at - QPointF(5, 0));
    painter.drawText(QRectF(PlotArea.left() - 70, at.y() - 10, 62, 20), Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromStdString(tick.Text));
  }
  painter.setPen(axisPen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(PlotArea);

  painter.setPen(Qt::black);
  painter.drawText(QRectF(PlotArea.left(), PlotArea.bottom() + 34, PlotArea.width(), 22), Qt::AlignCenter,
                   TextOf(plot.X.Title));
  painter.save();
  painter.translate(22, PlotArea.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-PlotArea.height() / 2, -11, PlotArea.height(), 22), Qt::AlignCenter, TextOf(plot.Y.Title));
  painter.restore();
}

// The bands, the curves, then the measured points over them, cut to the plot area.
void DrawData(QPainter& painter, const TDragPlot& plot) {
  const TMapping map{plot};
  painter.setClipRect(PlotArea);
  for (const TPlotBand& band : plot.Bands) {
    QPainterPath path;
    path.moveTo(map(band.Outline.front()));
    for (const TPlotPointXY& p : band.Outline) {
      path.lineTo(map(p));
    }
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorOf(band.Color));
    painter.drawPath(path);
  }
  for (const TPlotCurve& curve : plot.Curves) {
    QPainterPath path;
    for (size_t i = 0; i < curve.Points.size(); ++i) {
      if (i == 0) {
        path.moveTo(map(curve.Points[i]));
      } else {
        path.lineTo(map(curve.Points[i]));
      }
    }
    painter.setPen(PenOf(curve.Line));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
  for (const TPlotPoint& point : plot.Points) {
    DrawMark(painter, TrackMark(point.Track), map(point.At));
    if (point.Skipped) {
      DrawCross(painter, map(point.At));
    }
  }
  painter.setClipping(false);
}

// The legend, right of the plot, a gap between its groups; then the note.
void DrawLegend(QPainter& painter, const TDragPlot& plot) {
  double y = PlotArea.top() + 6;
  int32_t group = plot.Legend.empty() ? 0 : plot.Legend.front().Group;
  for (const TPlotLegendEntry& entry : plot.Legend) {
    if (entry.Group != group) {
      group = entry.Group;
      y += 8;
    }
    switch (entry.Symbol) {
    case TPlotSymbol::Mark:
      DrawMark(painter, entry.Mark, QPointF(LegendLeft + 14, y));
      break;
    case TPlotSymbol::Cross:
      DrawCross(painter, QPointF(LegendLeft + 14, y));
      break;
    case TPlotSymbol::Line:
      painter.setPen(PenOf(entry.Line));
      painter.drawLine(QPointF(LegendLeft, y), QPointF(LegendLeft + 28, y));
      break;
    case TPlotSymbol::Band:
      painter.setPen(Qt::NoPen);
      painter.setBrush(ColorOf(BandColor));
      painter.drawRect(QRectF(LegendLeft, y - 6, 28, 12));
      break;
    }
    // A text of two lines takes a taller box, its first line beside the symbol.
    const bool twoLines = entry.Text.Text.find('\n') != std::string::npos;
    const double height = twoLines ? 36 : 20;
    painter.setPen(Qt::black);
    painter.drawText(QRectF(LegendLeft + 34, y - 10, PlotWidth - LegendLeft - 38, height),
                     Qt::AlignLeft | (twoLines ? Qt::AlignTop : Qt::AlignVCenter), TextOf(entry.Text));
    y += height + 8;
  }
  if (plot.Note.Text.empty()) {
    return;
  }
  y += 8;
  painter.setPen(Qt::black);
  painter.drawText(QRectF(LegendLeft, y - 10, PlotWidth - LegendLeft - 4, 60), Qt::AlignLeft | Qt::AlignTop,
                   TextOf(plot.Note));
}

QImage DrawPlot(const TDragPlot& plot) {
  QImage image(PlotWidth, PlotHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(14);
  painter.setFont(font);

  DrawTitle(painter, font, plot);
  DrawAxes(painter, plot);
  DrawData(painter, plot);
  DrawLegend(painter, plot);
  painter.end();
  return image;
}

} // namespace

bool CanWritePlot() { return true; }

bool CheckPlotPath(const std::string& path, std::string& error) { return CheckOutputFile("--plot", path, error); }

bool WriteMeasurePlot(const std::string& path, const TMeasureSettings& settings,
                      const std::vector<TWaterSpeedMeasurement>& results, std::string& error) {
  // Quiet from before Qt starts until after it has shut down.
  const TQuietQt quiet;
  const std::unique_ptr<QGuiApplication> application = StartGuiApplication();
  const QImage image = DrawPlot(ComposeDragPlot(settings, results));
  // Encoded in memory, then written whole or not at all.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  std::string cause = "cannot encode the PNG";
  if (!image.save(&buffer, "PNG") ||
      !WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), cause)) {
    error = "fizeau-trace: --plot cannot write " + QuotedArgument(path, std::string_view::npos) + ": " + cause;
    return false;
  }
  return true;
}
