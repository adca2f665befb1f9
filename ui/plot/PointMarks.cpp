/*
 * Turns world points into rings and one label in device pixels, and finds the mark under a
 * pointer. PointMarksView owns the marks and the picked index; its paint event hands both to
 * PaintPointMarks with the canvas's present frame, so no pixel position is stored between paints.
 * Painting works in device pixels, while MarkNear measures in logical ones.
 */
#include "ui/plot/PointMarks.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <utility>

#include "ui/plot/MarkLabel.h"
#include "ui/plot/PlotCanvas.h"

// Each axis flips on its own. With an area 400 wide, a centre at 380, a gap of 6 and a label 50
// wide, 386 + 50 passes 400, so left becomes 380 - 6 - 50 = 324.
QRectF PointLabelBox(QSizeF area, QPointF centre, QSizeF label, double gap) {
  double left = centre.x() + gap;
  if (left + label.width() > area.width()) left = centre.x() - gap - label.width();
  double top = centre.y() + gap;
  if (top + label.height() > area.height()) top = centre.y() - gap - label.height();
  // A label wider or taller than the area starts at its left or top edge.
  left = std::max(0.0, std::min(left, area.width() - label.width()));
  top = std::max(0.0, std::min(top, area.height() - label.height()));
  return QRectF(QPointF(left, top), label);
}

namespace {

void PaintLabel(QPainter& painter, const WorldFrame& frame, QPointF centre, const QString& text,
                double scale, QRgb background) {
  // Rounded outward to whole pixels; the area's sides are whole, so a box that fits stays inside.
  const QRectF box =
      PointLabelBox(QSizeF(frame.PixelWidth(), frame.PixelHeight()), centre,
                    MarkLabelSize(text, scale, painter.device()), kPointLabelGap * scale)
          .toAlignedRect();
  PaintMarkLabel(painter, box, text, kPointMarkColour, background, scale);
}

}  // namespace

void PaintPointMarks(QPainter& painter, const WorldFrame& frame, std::span<const PointMark> marks,
                     int picked, int lineWidth, double scale, QRgb background) {
  // The negated test also turns away a NaN scale.
  if (!frame.HasPixels() || !(scale > 0.0)) return;
  const double width = frame.PixelWidth();
  const double height = frame.PixelHeight();
  const double radius = kPointMarkRadius * scale;
  const double penWidth = lineWidth * scale;
  // A ring centred just outside still shows its rim: at scale 2 and line width 1 this is 6 + 2 =
  // 8, so a centre at -7 is drawn and one at -8 is skipped.
  const double reach = radius + penWidth;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(QColor::fromRgb(kPointMarkColour));
  pen.setWidthF(penWidth);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (const PointMark& mark : marks) {
    const double px = frame.PixelX(mark.x);
    const double py = frame.PixelY(mark.y);
    // Also false for a point that is not a number or lies far away.
    if (!(px > -reach && px < width + reach && py > -reach && py < height + reach)) continue;
    painter.drawEllipse(QPointF(px, py), radius, radius);
  }
  // After the loop, so that the label covers any rings beneath it.
  if (picked >= 0 && static_cast<std::size_t>(picked) < marks.size()) {
    const PointMark& mark = marks[static_cast<std::size_t>(picked)];
    const double px = frame.PixelX(mark.x);
    const double py = frame.PixelY(mark.y);
    // Stricter than for rings: the label needs the centre itself in view, or it would be pushed
    // inside beside no visible point.
    if (px >= 0.0 && px < width && py >= 0.0 && py < height) {
      PaintLabel(painter, frame, QPointF(px, py), mark.label, scale, background);
    }
  }
  painter.restore();
}

PointMarksView::PointMarksView(PlotCanvas& canvas)
    : MarkOverlay(canvas, QStringLiteral("OsobyeTochki")) {}

void PointMarksView::SetMarks(std::vector<PointMark> marks) {
  marks_ = std::move(marks);
  // The old index would point into a different list.
  picked_ = -1;
  // Under the found mark, the readout and the selection lines.
  if (marks_.empty()) {
    Conceal();
  } else {
    Reveal(QStringLiteral("Особые точки"));
  }
}

void PointMarksView::Clear() { SetMarks({}); }

void PointMarksView::Pick(int index) {
  // Out-of-range indexes become -1 before the comparison, so a bad index while nothing is picked
  // causes no repaint.
  const int picked = index >= 0 && static_cast<std::size_t>(index) < marks_.size() ? index : -1;
  if (picked == picked_) return;
  picked_ = picked;
  update();
}

int PointMarksView::MarkNear(QPointF logical, double reach) const {
  int nearest = -1;
  // Distances stay squared, which spares the root. A mark exactly at `reach` counts, and of
  // equally near marks the last wins, the one painted on top.
  double best = reach * reach;
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    const QPointF at =
        canvas_.LogicalAt(SaturateToSingle(marks_[i].x), SaturateToSingle(marks_[i].y));
    const double dx = at.x() - logical.x();
    const double dy = at.y() - logical.y();
    const double distance = dx * dx + dy * dy;
    // Written so that NaN never wins.
    if (distance <= best) {
      best = distance;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

void PointMarksView::paintEvent(QPaintEvent*) {
  if (marks_.empty()) return;
  QPainter painter(this);
  const double scale = devicePixelRatioF();
  // The frame counts device pixels.
  painter.scale(1.0 / scale, 1.0 / scale);
  PaintPointMarks(painter, canvas_.World(), marks_, picked_, canvas_.LineWidth(), scale,
                  canvas_.Background());
}
