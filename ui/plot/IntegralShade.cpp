#include "ui/plot/IntegralShade.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "formula/F_mdl.h"
#include "ui/plot/MarkLabel.h"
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

// The backing of the label beside the region, in device pixels, placed as
// the found mark's label is, around the top of the middle of the visible
// part of the region; empty: no label.
QRectF PlaceLabel(const WorldFrame& frame, const IntegralShade& shade, const ShadeSpan& span,
                  double scale, const QPaintDevice* device) {
  if (!span.shown || shade.label.isEmpty()) return {};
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
  return MarkLabelBox(QSizeF(width, height), centre, shade.label, scale, device);
}

}  // namespace

QRectF IntegralShadeLabelBox(const WorldFrame& frame, const IntegralShade& shade, double scale,
                             const QPaintDevice* device) {
  return PlaceLabel(frame, shade, SpanOf(frame, shade, scale), scale, device);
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
  const QRectF label = PlaceLabel(frame, shade, span, scale, painter.device());
  if (!label.isEmpty())
    PaintMarkLabel(painter, label, shade.label, shade.colour, background, scale);
  painter.restore();
}

IntegralShadeView::IntegralShadeView(PlotCanvas& canvas)
    : MarkOverlay(canvas, QStringLiteral("IntegralShade")) {}

void IntegralShadeView::Show(const IntegralShade& shade) {
  shade_ = shade;
  Reveal(shade.label);
}

void IntegralShadeView::Forget() {
  if (!shade_) return;
  shade_.reset();
  Conceal();
}

QRectF IntegralShadeView::LabelBox() const {
  if (!shade_) return {};
  return IntegralShadeLabelBox(canvas_.World(), *shade_, devicePixelRatioF(), this);
}

void IntegralShadeView::paintEvent(QPaintEvent*) {
  if (!shade_) return;
  QPainter painter(this);
  const double scale = devicePixelRatioF();
  // The frame counts device pixels.
  painter.scale(1.0 / scale, 1.0 / scale);
  PaintIntegralShade(painter, canvas_.World(), *shade_, canvas_.Background(), scale);
}
