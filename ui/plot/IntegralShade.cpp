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

// The label beside the region: placed as the found mark's label is around
// the top of the middle of the visible part of the region, on a backing of the plot's
// background outlined in the formula's colour.
void PaintLabel(QPainter& painter, const WorldFrame& frame, const IntegralShade& shade,
                QRgb background, double first, double last, double axis, double scale) {
  const double width = frame.PixelWidth();
  const double height = frame.PixelHeight();
  const double middle = (first + last) / 2.0;
  // The top of the region there: the curve above the axis, or the axis
  // above the curve; the label goes over it, off the shading.
  double y = 0.0;
  double row = axis;
  const double x = std::clamp(frame.WorldX(middle), shade.from, shade.to);
  if (F_mdl::CalcF(shade.slot, x, y) && std::isfinite(y)) {
    row = std::min(ClampRow(frame.PixelY(y), height), axis);
  }
  const QPointF centre(middle, std::clamp(row, 0.0, height));

  // The found mark's label: its font, its room around the text, its
  // outline, and its place beside the point.
  QFont font = ui::VerdanaFont();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(kFoundMarkLabelPixels * scale))));
  const QFontMetricsF metrics(font, painter.device());
  const double pad = std::round(kFoundMarkLabelPadding * scale);
  const double outline = std::max(1.0, std::round(kFoundMarkLabelOutline * scale));
  const QSizeF size(std::ceil(metrics.horizontalAdvance(shade.label)) + 2.0 * pad,
                    std::ceil(metrics.height()) + 2.0 * pad);
  const QRectF box =
      FoundMarkLabelBox(QSizeF(width, height), centre, size, kFoundMarkLabelGap * scale)
          .toAlignedRect();

  painter.setFont(font);
  painter.fillRect(box, QColor::fromRgb(background));
  const QColor colour = QColor::fromRgb(shade.colour);
  QPen edge(colour);
  edge.setWidthF(outline);
  edge.setJoinStyle(Qt::MiterJoin);
  painter.setPen(edge);
  painter.setBrush(Qt::NoBrush);
  const double half = outline / 2.0;
  painter.drawRect(box.adjusted(half, half, -half, -half));
  painter.setPen(colour);
  painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shade.label);
}

}  // namespace

void PaintIntegralShade(QPainter& painter, const WorldFrame& frame, const IntegralShade& shade,
                        QRgb background, double scale) {
  if (!frame.HasPixels() || !(scale > 0.0)) return;
  if (!(shade.from <= shade.to)) return;
  const double width = frame.PixelWidth();
  const double height = frame.PixelHeight();
  // Also false for ends that are not numbers.
  const double first = std::max(0.0, frame.PixelX(shade.from));
  const double last = std::min(width, frame.PixelX(shade.to));
  if (!(first <= last)) return;
  const double axis = ClampRow(frame.PixelY(0.0), height);

  painter.save();
  // Aliased, as the curves are: a pixel is inside or out, and its blend is
  // the same everywhere in the region.
  painter.setRenderHint(QPainter::Antialiasing, false);
  QColor fill = QColor::fromRgb(shade.colour);
  fill.setAlpha(kIntegralShadeAlpha);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  FillRegion(painter, frame, shade, first, last, axis);
  if (!shade.label.isEmpty()) {
    PaintLabel(painter, frame, shade, background, first, last, axis, scale);
  }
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
