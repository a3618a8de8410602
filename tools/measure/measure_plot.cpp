#include "measure_plot.h"

#include "measure/historical.h"
#include "measure/measure_report.h"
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
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Where things go, in pixels.
const QRectF PlotArea(95, 90, 790, 540);
constexpr double LegendLeft = 915;
constexpr double XMin = 0;
constexpr double XMax = 100;

// A round step of about span / ticks: 1, 2, 2.5 or 5 times a power of ten.
double TickStep(double span, int ticks) {
  const double raw = span / ticks;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
    if (mantissa * magnitude >= raw) {
      return mantissa * magnitude;
    }
  }
  return 10 * magnitude;
}

struct TAxes {
  double YMin;
  double YMax;
  double YStep;
  QPointF Map(double x, double y) const {
    return {PlotArea.left() + (x - XMin) / (XMax - XMin) * PlotArea.width(),
            PlotArea.bottom() - (y - YMin) / (YMax - YMin) * PlotArea.height()};
  }
};

struct TTrackStyle {
  QColor Color;
  bool Square; // square marker, else round
  bool Hollow; // a larger ring around the point, so that a filled marker on the same spot stays visible
  QString Label;
};

// Light with the water in blues, against it in reds; at frame speed 0 the two
// tracks of a pair coincide, a filled marker inside a ring.
TTrackStyle StyleOf(int track) {
  switch (track) {
  case 1:
    return {QColor(200, 30, 30), true, false, QStringLiteral("track 1: light +x, against the water")};
  case 2:
    return {QColor(20, 110, 220), false, true, QStringLiteral(u"track 2: light −x, with the water")};
  case 3:
    return {QColor(20, 60, 160), false, false, QStringLiteral("track 3: light +x, with the water")};
  default:
    return {QColor(240, 120, 100), true, true, QStringLiteral(u"track 4: light −x, against the water")};
  }
}

void DrawMarker(QPainter& painter, const TTrackStyle& style, QPointF at) {
  const double radius = style.Hollow ? 8.5 : 4.5;
  const QRectF box(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius);
  painter.setPen(style.Hollow ? QPen(style.Color, 2.0) : QPen(style.Color, 1.0));
  painter.setBrush(style.Hollow ? QBrush(Qt::NoBrush) : QBrush(style.Color));
  if (style.Square) {
    painter.drawRect(box);
  } else {
    painter.drawEllipse(box);
  }
}

struct TCurveStyle {
  QPen Pen;
  QString Label;
};

// The reference curves at frame speed 0, each for light with (+1) and against (-1) the water.
struct TReference {
  TCurveStyle Style;
  TPrediction Prediction;
  bool SetsScale; // the vertical scale takes in this curve; others may leave the picture
};

std::vector<TReference> References() {
  QPen fresnel(QColor(0, 140, 60), 2.2);
  QPen relativistic(QColor(230, 130, 0), 2.2, Qt::DashLine);
  QPen full(QColor(150, 150, 150), 1.6, Qt::DotLine);
  return {
      {{fresnel, QStringLiteral(u"Fresnel: c/n ± w (1 − 1/n²)")}, TPrediction::Fresnel, true},
      {{relativistic, QStringLiteral(u"relativistic: (c/n ± w) / (1 ± w/(n c))")}, TPrediction::Relativistic, false},
      {{full, QStringLiteral(u"full drag: c/n ± w")}, TPrediction::FullDrag, false},
  };
}

// Water speeds in percent at which the reference curves are drawn.
std::vector<double> CurvePercents() {
  std::vector<double> percents;
  for (int quarter = 0; quarter <= 99 * 4; ++quarter) {
    percents.push_back(quarter / 4.0);
  }
  return percents;
}

// A point of the plot: one track's measured speed at one water speed, as a
// fraction of c along its light's direction.
struct TPlotPoint {
  int Track;
  double X;     // water speed, percent
  double Y;     // u / c
  bool Skipped; // the measured speed includes skips (snaps on by a spacing)
};

// One reference curve for light with (+1) or against (-1) the water, in (percent, u/c).
struct TCurve {
  const TReference* Reference;
  std::vector<QPointF> Points;
};

// A historical measurement of the drag coefficient, k +- its possible error,
// as the band of speeds it allows for light with and against the water.
struct TBand {
  const THistoricalMeasurement* Measurement;
  std::vector<QPointF> Edges[2][2]; // [with, against][k - error, k + error], in (percent, u/c)
};

// What the plot shows, collected once from the measurement.
struct TPlotData {
  std::vector<TReference> References; // with the apparatus at rest only
  std::vector<TPlotPoint> Points;
  std::vector<TCurve> Curves; // two per reference
  std::vector<TBand> Bands;   // the historical drag coefficients, in real water only
  int Ambiguous = 0;          // values left out
  bool AnySkipped = false;
};

// Skip-affected points get a magenta cross over their marker, and the legend an entry for it.
const QColor SkipColor(200, 0, 200);

TPlotData CollectPlotData(const TMeasureSettings& settings, const std::vector<TWaterSpeedMeasurement>& results) {
  TPlotData data;
  const Real c = results.empty() ? LightSpeedValue : results.front().LightSpeed;
  const Real n = results.empty() ? RefractiveIndexOf(settings.Options) : results.front().RefractiveIndex;
  for (const TWaterSpeedMeasurement& result : results) {
    for (const TTrackMeasurement& track : result.Tracks) {
      if (track.Ambiguous()) {
        ++data.Ambiguous;
        continue;
      }
      data.Points.push_back({track.Track, static_cast<double>(result.WaterSpeed),
                             static_cast<double>(track.Direction * track.Measured / c), track.Skips != 0});
      data.AnySkipped = data.AnySkipped || track.Skips != 0;
    }
  }
  if (results.empty() || !results.front().AtRest) {
    return data;
  }
  data.References = References();
  for (const TReference& reference : data.References) {
    for (const int sense : {+1, -1}) {
      TCurve curve{&reference, {}};
      for (const double percent : CurvePercents()) {
        const Real w = sense * static_cast<Real>(percent) / 100 * c;
        curve.Points.emplace_back(percent, static_cast<double>(PredictedVelocity(reference.Prediction, c, n, 1, w) / c));
      }
      data.Curves.push_back(std::move(curve));
    }
  }
  if (settings.Options.RefractiveIndexThousandths == RealWaterThousandths) {
    for (const THistoricalMeasurement& measurement : HistoricalMeasurements()) {
      if (measurement.Quantity != "drag_coefficient" || measurement.Medium != "water") {
        continue;
      }
      TBand band{&measurement, {}};
      const double error = measurement.Uncertainty.value_or(0);
      for (int side = 0; side < 2; ++side) {
        for (int edge = 0; edge < 2; ++edge) {
          const Real k = measurement.Value + (edge == 0 ? -error : error);
          for (const double percent : {0.0, 99.0}) {
            const Real w = (side == 0 ? 1 : -1) * static_cast<Real>(percent) / 100 * c;
            band.Edges[side][edge].emplace_back(percent, static_cast<double>(DraggedVelocity(c, n, 1, w, k) / c));
          }
        }
      }
      data.Bands.push_back(std::move(band));
    }
  }
  return data;
}

// The vertical scale follows the measured points and the curves that set it;
// the other curves leave the picture where they run far from both.
TAxes ScaleAxes(const TPlotData& data) {
  double low = 0;
  double high = 0;
  bool first = true;
  const auto include = [&](double y) {
    low = first ? y : std::min(low, y);
    high = first ? y : std::max(high, y);
    first = false;
  };
  for (const TPlotPoint& point : data.Points) {
    include(point.Y);
  }
  for (const TCurve& curve : data.Curves) {
    if (curve.Reference->SetsScale) {
      for (const QPointF& p : curve.Points) {
        include(p.y());
      }
    }
  }
  if (first) {
    low = 0;
    high = 1;
  }
  if (high - low < 0.02) {
    low -= 0.05;
    high += 0.05;
  }
  TAxes axes;
  axes.YStep = TickStep(high - low, 10);
  axes.YMin = std::floor(low / axes.YStep - 0.25) * axes.YStep;
  axes.YMax = std::ceil(high / axes.YStep + 0.25) * axes.YStep;
  return axes;
}

void DrawTitle(QPainter& painter, const QFont& font, const TMeasureSettings& settings, int ambiguous) {
  QFont titleFont = font;
  titleFont.setPixelSize(21);
  titleFont.setBold(true);
  painter.setFont(titleFont);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(0, 12, PlotWidth, 30), Qt::AlignCenter,
                   QStringLiteral("Fresnel drag in the model: N = %1, frame speed F = %2 %%3%4")
                       .arg(QString::fromStdString(MoleculesText(settings.Molecules)))
                       .arg(settings.FrameSpeed)
                       .arg(settings.Options.Molecules == TMoleculeKind::Relativistic
                                ? QStringLiteral(", relativistic molecules")
                                : QString())
                       .arg(settings.Options.SkipFree ? QStringLiteral(", skip-free") : QString()));
  painter.setFont(font);
  QString subtitle = QStringLiteral("photon speeds measured over whole cycles, at least %1 of each track, "
                                    "within %2 c of the model's mean")
                         .arg(settings.Cycles)
                         .arg(QString::fromStdString(PrintReal("%.3Lg", settings.Tolerance)));
  if (ambiguous > 0) {
    subtitle += ambiguous == 1 ? QStringLiteral("; 1 ambiguous value left out")
                               : QStringLiteral("; %1 ambiguous values left out").arg(ambiguous);
  }
  painter.drawText(QRectF(0, 46, PlotWidth, 22), Qt::AlignCenter, subtitle);
}

// Grid, ticks and their labels, the frame and the axis labels.
void DrawAxes(QPainter& painter, const TAxes& axes, const TMeasureSettings& settings) {
  const QPen gridPen(QColor(225, 225, 225), 1.0);
  const QPen axisPen(Qt::black, 1.2);
  for (int tick = 0; tick <= 10; ++tick) {
    const double x = XMin + tick * (XMax - XMin) / 10;
    const QPointF at = axes.Map(x, axes.YMin);
    painter.setPen(gridPen);
    painter.drawLine(QPointF(at.x(), PlotArea.top()), QPointF(at.x(), PlotArea.bottom()));
    painter.setPen(Qt::black);
    painter.drawLine(at, at + QPointF(0, 5));
    painter.drawText(QRectF(at.x() - 30, PlotArea.bottom() + 8, 60, 20), Qt::AlignHCenter | Qt::AlignTop,
                     QString::number(x));
  }
  const int yTicks = static_cast<int>(std::lround((axes.YMax - axes.YMin) / axes.YStep));
  for (int tick = 0; tick <= yTicks; ++tick) {
    const double y = axes.YMin + tick * axes.YStep;
    const QPointF at = axes.Map(XMin, y);
    painter.setPen(gridPen);
    painter.drawLine(QPointF(PlotArea.left(), at.y()), QPointF(PlotArea.right(), at.y()));
    painter.setPen(Qt::black);
    painter.drawLine(at, at - QPointF(5, 0));
    painter.drawText(QRectF(PlotArea.left() - 70, at.y() - 10, 62, 20), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(y, 'g', 6));
  }
  painter.setPen(axisPen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(PlotArea);

  painter.setPen(Qt::black);
  painter.drawText(QRectF(PlotArea.left(), PlotArea.bottom() + 34, PlotArea.width(), 22), Qt::AlignCenter,
                   settings.FrameSpeed == 0 ? QStringLiteral("water speed w, % of c")
                                            : QStringLiteral(u"water speed w, % of c − v (v the frame speed)"));
  painter.save();
  painter.translate(22, PlotArea.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-PlotArea.height() / 2, -11, PlotArea.height(), 22), Qt::AlignCenter,
                   QStringLiteral("photon speed along its direction, u / c"));
  painter.restore();
}

// A cross over a point whose measured speed includes skips.
void DrawSkipMark(QPainter& painter, QPointF at) {
  constexpr double Arm = 7;
  painter.setPen(QPen(SkipColor, 2.0));
  painter.drawLine(at + QPointF(-Arm, -Arm), at + QPointF(Arm, Arm));
  painter.drawLine(at + QPointF(-Arm, Arm), at + QPointF(Arm, -Arm));
}

// The historical bands' colour.
const QColor BandColor(150, 60, 200, 80);

// The curves, then the measured points over them, cut to the plot area.
void DrawData(QPainter& painter, const TAxes& axes, const TPlotData& data) {
  painter.setClipRect(PlotArea);
  for (const TBand& band : data.Bands) {
    for (const auto& edges : band.Edges) {
      QPainterPath path;
      path.moveTo(axes.Map(edges[0].front().x(), edges[0].front().y()));
      for (const QPointF& p : edges[0]) {
        path.lineTo(axes.Map(p.x(), p.y()));
      }
      for (auto p = edges[1].rbegin(); p != edges[1].rend(); ++p) {
        path.lineTo(axes.Map(p->x(), p->y()));
      }
      path.closeSubpath();
      painter.setPen(Qt::NoPen);
      painter.setBrush(BandColor);
      painter.drawPath(path);
    }
  }
  for (const TCurve& curve : data.Curves) {
    QPainterPath path;
    for (size_t i = 0; i < curve.Points.size(); ++i) {
      const QPointF at = axes.Map(curve.Points[i].x(), curve.Points[i].y());
      if (i == 0) {
        path.moveTo(at);
      } else {
        path.lineTo(at);
      }
    }
    painter.setPen(curve.Reference->Style.Pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
  for (const TPlotPoint& point : data.Points) {
    DrawMarker(painter, StyleOf(point.Track), axes.Map(point.X, point.Y));
    if (point.Skipped) {
      DrawSkipMark(painter, axes.Map(point.X, point.Y));
    }
  }
  painter.setClipping(false);
}

// The legend, right of the plot: the tracks, the skip mark when a point has
// it, the reference curves.
void DrawLegend(QPainter& painter, const TPlotData& data, Real n) {
  double y = PlotArea.top() + 6;
  const auto legendText = [&](const QString& text, double height = 20) {
    painter.setPen(Qt::black);
    painter.drawText(QRectF(LegendLeft + 34, y - 10, PlotWidth - LegendLeft - 38, height),
                     Qt::AlignLeft | (height > 20 ? Qt::AlignTop : Qt::AlignVCenter), text);
    y += height + 8;
  };
  for (const int track : {3, 2, 1, 4}) {
    const TTrackStyle style = StyleOf(track);
    DrawMarker(painter, style, QPointF(LegendLeft + 14, y));
    legendText(style.Label);
  }
  if (data.AnySkipped) {
    DrawSkipMark(painter, QPointF(LegendLeft + 14, y));
    legendText(QStringLiteral("includes skips: the model's snap\nmoved the photon on a spacing"), 36);
  }
  if (data.References.empty()) {
    return;
  }
  y += 8;
  for (const TReference& reference : data.References) {
    painter.setPen(reference.Style.Pen);
    painter.drawLine(QPointF(LegendLeft, y), QPointF(LegendLeft + 28, y));
    legendText(reference.Style.Label);
  }
  for (const TBand& band : data.Bands) {
    const THistoricalMeasurement& m = *band.Measurement;
    painter.setPen(Qt::NoPen);
    painter.setBrush(BandColor);
    painter.drawRect(QRectF(LegendLeft, y - 6, 28, 12));
    legendText(QStringLiteral(u"%1 %2, %3:\nk = %4 ± %5")
                   .arg(QString::fromStdString(m.Experiment))
                   .arg(m.Year)
                   .arg(QString::fromStdString(m.Medium))
                   .arg(m.Value)
                   .arg(m.Uncertainty.value_or(0)),
               36);
  }
  y += 8;
  painter.setPen(Qt::black);
  painter.drawText(QRectF(LegendLeft, y - 10, PlotWidth - LegendLeft - 4, 60), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("upper branch: light with the water\nlower branch: against it\nn = %1")
                       .arg(static_cast<double>(n)));
}

QImage DrawPlot(const TMeasureSettings& settings, const std::vector<TWaterSpeedMeasurement>& results) {
  const TPlotData data = CollectPlotData(settings, results);
  const TAxes axes = ScaleAxes(data);

  QImage image(PlotWidth, PlotHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(14);
  painter.setFont(font);

  DrawTitle(painter, font, settings, data.Ambiguous);
  DrawAxes(painter, axes, settings);
  DrawData(painter, axes, data);
  DrawLegend(painter, data, results.empty() ? RefractiveIndexOf(settings.Options) : results.front().RefractiveIndex);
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
  const QImage image = DrawPlot(settings, results);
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
