#include "ui/plot/IntegralShade.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "formula/F_mdl.h"
#include "ui/common/WindowText.h"
#include "ui/plot/FoundMark.h"
#include "ui/plot/PlotCanvas.h"

namespace {

// A pixel row kept within a pixel of the area: clamping the curve and the
// axis alike leaves the visible part of the region as it is, and keeps a
// pole's huge values out of the polygon.
double ClampRow(double py, double height) {
  if (std::isnan(py)) return py;
  return std::clamp(py, -1.0, height + 1.0);
}

// The region between the curve and the axis row over the columns first ..
// last, in runs where the formula has a value.
void FillRegion(QPainter& painter, const WorldFrame& frame, const IntegralShade& shade,
                double first, double last, double axis) {
  const double height = frame.PixelHeight();
  QPolygonF run;
  const auto close = [&] {
    if (run.size() >= 2) {
      run.append(QPointF(run.back().x(), axis));
      run.prepend(QPointF(run.front().x(), axis));
      painter.drawPolygon(run);
    }
    run.clear();
  };
  // The ends of the interval, and every column edge between them.
  for (double px = first;;) {
    double y = 0.0;
    const double x = std::clamp(frame.WorldX(px), shade.from, shade.to);
    if (F_mdl::CalcF(shade.slot, x, y) && std::isfinite(y)) {
      run.append(QPointF(px, ClampRow(frame.PixelY(y), height)));
    } else {
      close();
    }
    if (px >= last) break;
    px = std::min(last, std::floor(px) + 1.0);
  }
  close();
}

// The visible columns of the interval and the axis row, in device pixels.
struct ShadeSpan {
  bool shown = false;  // some of the interval lies in the area
  double first = 0.0;
  double last = 0.0;
  double axis = 0.0;
};

ShadeSpan SpanOf(const WorldFrame& frame, const IntegralShade& shade, double scale) {
  ShadeSpan span;
  if (!frame.HasPixels() || !(scale > 0.0)) return span;
  if (!(shade.from <= shade.to)) return span;
  // Also false for ends that are not numbers.
  span.first = std::max(0.0, frame.PixelX(shade.from));
  span.last = std::min(static_cast<double>(frame.PixelWidth()), frame.PixelX(shade.to));
  span.shown = span.first <= span.last;
  span.axis = ClampRow(frame.PixelY(0.0), frame.PixelHeight());
  return span;
}

// Where the label goes and how it looks, in device pixels.
struct LabelPlace {
  QFont font;
  double outline = 0.0;
  QRectF box;  // the backing; empty: no label
};

// The label beside the region: placed as the found mark's label is, around
// the top of the middle of the visible part of the region, with the found
// mark's font, room around the text and outline.
LabelPlace PlaceLabel(const WorldFrame& frame, const IntegralShade& shade, const ShadeSpan& span,
                      double scale, QPaintDevice* device) {
  LabelPlace place;
  if (!span.shown || shade.label.isEmpty()) return place;
  const double width = frame.PixelWidth();
  const double height = frame.PixelHeight();
  const double middle = (span.first + span.last) / 2.0;
  // The top of the region there: the curve above the axis, or the axis
  // above the curve; the label goes over it, off the shading.
  double y = 0.0;
  double row = span.axis;
  const double x = std::clamp(frame.WorldX(middle), shade.from, shade.to);
  if (F_mdl::CalcF(shade.slot, x, y) && std::isfinite(y)) {
    row = std::min(ClampRow(frame.PixelY(y), height), span.axis);
  }
  const QPointF centre(middle, std::clamp(row, 0.0, height));

  place.font = ui::VerdanaFont();
  place.font.setPixelSize(
      std::max(1, static_cast<int>(std::lround(kFoundMarkLabelPixels * scale))));
  const QFontMetricsF metrics(place.font, device);
  const double pad = std::round(kFoundMarkLabelPadding * scale);
  place.outline = std::max(1.0, std::round(kFoundMarkLabelOutline * scale));
  const QSizeF size(std::ceil(metrics.horizontalAdvance(shade.label)) + 2.0 * pad,
                    std::ceil(metrics.height()) + 2.0 * pad);
  place.box = FoundMarkLabelBox(QSizeF(width, height), centre, size, kFoundMarkLabelGap * scale)
                  .toAlignedRect();
  return place;
}

void PaintLabel(QPainter& painter, const IntegralShade& shade, const LabelPlace& place,
                QRgb background) {
  painter.setFont(place.font);
  painter.fillRect(place.box, QColor::fromRgb(background));
  const QColor colour = QColor::fromRgb(shade.colour);
  QPen edge(colour);
  edge.setWidthF(place.outline);
  edge.setJoinStyle(Qt::MiterJoin);
  painter.setPen(edge);
  painter.setBrush(Qt::NoBrush);
  const double half = place.outline / 2.0;
  painter.drawRect(place.box.adjusted(half, half, -half, -half));
  painter.setPen(colour);
  painter.drawText(place.box, Qt::AlignCenter | Qt::TextSingleLine, shade.label);
}

}  // namespace

QRectF IntegralShadeLabelBox(const WorldFrame& frame, const IntegralShade& shade, double scale,
                             QPaintDevice* device) {
  return PlaceLabel(frame, shade, SpanOf(frame, shade, scale), scale, device).box;
}

void PaintIntegralShade(QPainter& painter, const WorldFrame& frame, const IntegralShade& shade,
                        QRgb background, double scale) {
  const ShadeSpan span = SpanOf(frame, shade, scale);
  if (!span.shown) return;

  painter.save();
  // Aliased, as the curves are: a pixel is inside or out, and its blend is
  // the same everywhere in the region.
  painter.setRenderHint(QPainter::Antialiasing, false);
  QColor fill = QColor::fromRgb(shade.colour);
  fill.setAlpha(kIntegralShadeAlpha);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  FillRegion(painter, frame, shade, span.first, span.last, span.axis);
  const LabelPlace label = PlaceLabel(frame, shade, span, scale, painter.device());
  if (!label.box.isEmpty()) PaintLabel(painter, shade, label, background);
  painter.restore();
}

IntegralShadeView::IntegralShadeView(PlotCanvas& canvas) : QWidget(&canvas), canvas_(canvas) {
  setObjectName(QStringLiteral("IntegralShade"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(canvas.rect());
  canvas.installEventFilter(this);
  hide();
}

void IntegralShadeView::Show(const IntegralShade& shade) {
  shade_ = shade;
  // What the label shows is also what a screen reader says.
  setAccessibleName(shade.label);
  // Under the readout and the selection lines.
  lower();
  show();
  update();
}

void IntegralShadeView::Forget() {
  if (!shade_) return;
  shade_.reset();
  setAccessibleName(QString());
  hide();
}

void IntegralShadeView::paintEvent(QPaintEvent*) {
  if (!shade_) return;
  QPainter painter(this);
  const double scale = devicePixelRatioF();
  // The frame counts device pixels.
  painter.scale(1.0 / scale, 1.0 / scale);
  PaintIntegralShade(painter, canvas_.World(), *shade_, canvas_.Background(), scale);
}

bool IntegralShadeView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &canvas_ && event->type() == QEvent::Resize) setGeometry(canvas_.rect());
  return QWidget::eventFilter(watched, event);
}
