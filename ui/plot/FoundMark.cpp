#include "ui/plot/FoundMark.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "ui/plot/PlotCanvas.h"

namespace {

// Where PaintFoundMark puts the ring and the label, in device pixels.
struct MarkPlace {
  QPointF centre;
  double radius = 0.0;
  double penWidth = 0.0;
  bool shown = false;     // the ring reaches into the area
  bool labelled = false;  // the point lies inside it: the label is drawn
  QRectF box;             // the label's backing
};

MarkPlace PlaceMark(const WorldFrame& frame, const FoundMark& mark, int lineWidth, double scale,
                    const QPaintDevice* device) {
  MarkPlace place;
  if (!frame.HasPixels() || !(scale > 0.0)) return place;
  const double px = frame.PixelX(mark.x);
  const double py = frame.PixelY(mark.y);
  const double width = frame.PixelWidth();
  const double height = frame.PixelHeight();
  place.centre = QPointF(px, py);
  place.radius = kFoundMarkRadius * scale;
  place.penWidth = lineWidth * scale;
  const double reach = place.radius + place.penWidth;
  // Also false for a point that is not a number or lies far away.
  place.shown = px > -reach && px < width + reach && py > -reach && py < height + reach;
  place.labelled = place.shown && px >= 0.0 && px < width && py >= 0.0 && py < height;
  if (!place.labelled) return place;
  place.box = MarkLabelBox(QSizeF(width, height), place.centre, mark.label, scale, device);
  return place;
}

}  // namespace

QRectF FoundMarkExtent(const WorldFrame& frame, const FoundMark& mark, int lineWidth, double scale,
                       const QPaintDevice* device) {
  const MarkPlace place = PlaceMark(frame, mark, lineWidth, scale, device);
  if (!place.shown) return {};
  const double reach = place.radius + place.penWidth;
  const QRectF ring(place.centre - QPointF(reach, reach), QSizeF(2.0 * reach, 2.0 * reach));
  return place.labelled ? ring | place.box : ring;
}

void PaintFoundMark(QPainter& painter, const WorldFrame& frame, const FoundMark& mark,
                    int lineWidth, double scale, QRgb background) {
  const MarkPlace place = PlaceMark(frame, mark, lineWidth, scale, painter.device());
  if (!place.shown) return;

  painter.save();
  // Aliased, as the curves are: the ring is in the curve's colour exactly.
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(QColor::fromRgb(mark.colour));
  pen.setWidthF(place.penWidth);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(place.centre, place.radius, place.radius);

  if (place.labelled)
    PaintMarkLabel(painter, place.box, mark.label, mark.colour, background, scale);
  painter.restore();
}

FoundMarkView::FoundMarkView(PlotCanvas& canvas)
    : MarkOverlay(canvas, QStringLiteral("FoundMark")) {}

void FoundMarkView::Show(const FoundMark& mark) {
  mark_ = mark;
  Reveal(mark.label);
}

void FoundMarkView::Forget() {
  if (!mark_) return;
  mark_.reset();
  Conceal();
}

QRectF FoundMarkView::LabelBox() const {
  if (!mark_) return {};
  return PlaceMark(canvas_.World(), *mark_, canvas_.LineWidth(), devicePixelRatioF(), this).box;
}

void FoundMarkView::paintEvent(QPaintEvent*) {
  if (!mark_) return;
  QPainter painter(this);
  const double scale = devicePixelRatioF();
  // The frame counts device pixels.
  painter.scale(1.0 / scale, 1.0 / scale);
  PaintFoundMark(painter, canvas_.World(), *mark_, canvas_.LineWidth(), scale,
                 canvas_.Background());
}
