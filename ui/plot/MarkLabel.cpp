/*
 * Measures, places and paints a mark's label in device pixels. MarkLabelBox sizes the text, then
 * has FoundMarkLabelBox choose a side of the point; PaintMarkLabel fills, outlines and letters the
 * resulting box. Measuring and painting both take their font from MarkLabelFont, so the same scale
 * must go to both or the text won't fit its backing.
 */
#include "ui/plot/MarkLabel.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "ui/common/WindowText.h"

namespace {

double OutlineWidth(double scale) {
  // Whole pixels, and never less than one: scale 1.25 gives 1, 1.5 gives 2, and 0.4 still gives 1.
  return std::max(1.0, std::round(kFoundMarkLabelOutline * scale));
}

}  // namespace

QRectF FoundMarkLabelBox(QSizeF area, QPointF centre, QSizeF label, double gap) {
  double left = centre.x() + gap;
  // In an area 100 wide, a point at 90 with gap 8 and a label 30 wide would end at 128, so the
  // label starts at 52 instead.
  if (left + label.width() > area.width()) left = centre.x() - gap - label.width();
  double top = centre.y() - gap - label.height();
  if (top < 0.0) top = centre.y() + gap;
  // A label wider or taller than the area starts at its left or top edge.
  left = std::max(0.0, std::min(left, area.width() - label.width()));
  top = std::max(0.0, std::min(top, area.height() - label.height()));
  return QRectF(QPointF(left, top), label);
}

QFont MarkLabelFont(double scale) {
  QFont font = ui::VerdanaFont();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(kFoundMarkLabelPixels * scale))));
  return font;
}

QSizeF MarkLabelSize(const QString& text, double scale, const QPaintDevice* device) {
  const QFontMetricsF metrics(MarkLabelFont(scale), device);
  const double pad = std::round(kFoundMarkLabelPadding * scale);
  return QSizeF(std::ceil(metrics.horizontalAdvance(text)) + 2.0 * pad,
                std::ceil(metrics.height()) + 2.0 * pad);
}

QRectF MarkLabelBox(QSizeF area, QPointF anchor, const QString& text, double scale,
                    const QPaintDevice* device) {
  // The anchor may be fractional, so the box grows outward to whole pixels: a left edge of 52.4
  // and width 30 become columns 52 to 82, 31 in all.
  return FoundMarkLabelBox(area, anchor, MarkLabelSize(text, scale, device),
                           kFoundMarkLabelGap * scale)
      .toAlignedRect();
}

void PaintMarkLabel(QPainter& painter, const QRectF& box, const QString& text, QRgb colour,
                    QRgb background, double scale) {
  painter.setFont(MarkLabelFont(scale));
  painter.fillRect(box, QColor::fromRgb(background));
  const QColor ink = QColor::fromRgb(colour);
  const double outline = OutlineWidth(scale);
  QPen edge(ink);
  edge.setWidthF(outline);
  edge.setJoinStyle(Qt::MiterJoin);
  painter.setPen(edge);
  painter.setBrush(Qt::NoBrush);
  const double half = outline / 2.0;
  // A pen stroke is centred on its path, so insetting by half its width keeps the whole outline
  // inside the box.
  painter.drawRect(box.adjusted(half, half, -half, -half));
  painter.setPen(ink);
  painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}
